#include "framework/warn_once.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

// The music module is made, and its failure said, on a thread of its own.
std::mutex lock;
std::set<std::string> said;

}  // namespace

void warn_once(const std::string& line) {
  std::lock_guard<std::mutex> g(lock);
  if (!said.insert(line).second) return;
  std::fprintf(stderr, "%s\n", line.c_str());
}
