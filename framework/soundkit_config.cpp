#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/quit.h"
#include "framework/soundkit_card.h"

namespace {

// The longest answer taken; a longer line is refused whole, never cut down
// to a part of it that happens to be a number.
constexpr size_t max_answer = 64;

// Reads one line from the terminal, keeping the display and its window
// events alive meanwhile, and ending the program when a stop signal comes
// while nobody answers. Of a long line only enough is kept to tell that it
// is too long. False at the end of input.
bool read_line(std::string* line) {
  line->clear();
  for (;;) {
    quit_if_stopped();
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int r = poll(&p, 1, 20);
    if (r == 0) {
      pc_service();
      continue;
    }
    if (r < 0) continue;
    char c;
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n <= 0) return false;
    if (c == '\n') return true;
    if (c == '\r') continue;
    if (line->size() <= max_answer) line->push_back(c);
  }
}

}  // namespace

int kit_parse_answer(const std::string& line, size_t choices) {
  if (line.size() > max_answer) return -1;
  if (line == "q" || line == "Q" || line == "\x1b") return 0;
  const std::string number = line.empty() ? "1" : line;
  char* end = nullptr;
  const long pick = std::strtol(number.c_str(), &end, 10);
  // The number must be the whole line: a zero byte typed after it would
  // otherwise end the number's text early and hide what follows.
  if (end == number.c_str() + number.size() && pick >= 1 && pick <= static_cast<long>(choices))
    return static_cast<int>(pick);
  return -1;
}

bool kit_ask_card(bool virtual_time, kit_card* card) {
  if (!isatty(STDIN_FILENO)) return false;

  struct choice {
    std::string name;
    kit_card card;
  };
  std::vector<choice> choices;
  if (virtual_time) {
    choices.push_back(
        {"Rendered in step with the show's clock", {kit_card_kind::virtual_clock, -1}});
  } else if (const host_audio* audio = host_plugged().audio; audio && audio->available()) {
    choices.push_back({"Default audio device", {kit_card_kind::live, -1}});
    const int n = audio->count();
    for (int i = 0; i < n; ++i) choices.push_back({audio->name(i), {kit_card_kind::live, i}});
  }
  choices.push_back({"No sound", {kit_card_kind::silent, -1}});

  std::printf("\r\nSound set-up\r\n\n");
  for (size_t i = 0; i < choices.size(); ++i)
    std::printf("  %zu. %s\r\n", i + 1, choices[i].name.c_str());
  for (;;) {
    std::printf("\r\nOutput (1-%zu, Enter for 1, q to cancel): ", choices.size());
    std::fflush(stdout);
    std::string line;
    if (!read_line(&line)) return false;
    const int pick = kit_parse_answer(line, choices.size());
    if (pick == 0) return false;
    if (pick > 0) {
      *card = choices[static_cast<size_t>(pick - 1)].card;
      return true;
    }
  }
}
