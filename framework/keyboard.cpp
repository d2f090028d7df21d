#include "framework/keyboard.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex lock;
std::deque<int> queue;
std::vector<std::pair<uint64_t, int>> scripted;

}  // namespace

int kbhit() {
  std::lock_guard<std::mutex> g(lock);
  return queue.empty() ? 0 : 1;
}

int getch() {
  std::lock_guard<std::mutex> g(lock);
  if (queue.empty()) return 0;
  const int c = queue.front();
  queue.pop_front();
  return c;
}

void key_press(int code) {
  std::lock_guard<std::mutex> g(lock);
  queue.push_back(code);
}

void key_press_at_tick(int code, uint64_t tick) {
  std::lock_guard<std::mutex> g(lock);
  scripted.emplace_back(tick, code);
}

void key_tick(uint64_t tick) {
  std::lock_guard<std::mutex> g(lock);
  for (auto it = scripted.begin(); it != scripted.end();) {
    if (it->first <= tick) {
      queue.push_back(it->second);
      it = scripted.erase(it);
    } else {
      ++it;
    }
  }
}

void key_reset() {
  std::lock_guard<std::mutex> g(lock);
  queue.clear();
  scripted.clear();
}
