#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/audio_out.h"
#include "framework/pcclock.h"
#include "framework/soundkit_card.h"

namespace {

// The longest answer taken; a longer line is refused whole, never cut down
// to a part of it that happens to be a number.
constexpr size_t max_answer = 64;

enum class answer { line, too_long, end };

// Reads one line from the terminal, keeping the display and its window
// events alive meanwhile.
answer read_line(std::string* line) {
  line->clear();
  bool too_long = false;
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int r = poll(&p, 1, 20);
    if (r == 0) {
      pc_service();
      continue;
    }
    if (r < 0) continue;
    char c;
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n <= 0) return answer::end;
    if (c == '\n') return too_long ? answer::too_long : answer::line;
    if (c == '\r') continue;
    if (line->size() == max_answer) too_long = true;
    if (!too_long) line->push_back(c);
  }
}

}  // namespace

bool kit_ask_card(bool virtual_time, kit_card* card) {
  if (!isatty(STDIN_FILENO)) return false;

  struct choice {
    std::string name;
    kit_card card;
  };
  std::vector<choice> choices;
  if (virtual_time) {
    choices.push_back({"Rendered in step with the show's clock", {kit_card_kind::virtual_clock, -1}});
  } else if (audio_out_available()) {
    choices.push_back({"Default audio device", {kit_card_kind::live, -1}});
    const int n = audio_out_count();
    for (int i = 0; i < n; ++i) choices.push_back({audio_out_name(i), {kit_card_kind::live, i}});
  }
  choices.push_back({"No sound", {kit_card_kind::silent, -1}});

  std::printf("\r\nSound set-up\r\n\n");
  for (size_t i = 0; i < choices.size(); ++i)
    std::printf("  %zu. %s\r\n", i + 1, choices[i].name.c_str());
  for (;;) {
    std::printf("\r\nOutput (1-%zu, Enter for 1, q to cancel): ", choices.size());
    std::fflush(stdout);
    std::string line;
    const answer got = read_line(&line);
    if (got == answer::end) return false;
    if (got == answer::too_long) continue;
    if (line == "q" || line == "Q" || line == "\x1b") return false;
    if (line.empty()) line = "1";
    char* end = nullptr;
    const long pick = std::strtol(line.c_str(), &end, 10);
    if (end && *end == '\0' && pick >= 1 && pick <= static_cast<long>(choices.size())) {
      *card = choices[static_cast<size_t>(pick - 1)].card;
      return true;
    }
  }
}
