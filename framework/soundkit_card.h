#pragma once
// The sound kit's choice of output, shared by its set-up dialogue and the
// kit itself.

#include <cstddef>
#include <string>

enum class kit_card_kind { unset, silent, virtual_clock, live };

struct kit_card {
  kit_card_kind kind = kit_card_kind::unset;
  int device = -1;  // live: the audio device, -1 the default
};

// Asks on the terminal which output to use. Returns false when cancelled or
// when standard input is not a terminal.
bool kit_ask_card(bool virtual_time, kit_card* card);

// One typed answer to the set-up's question of `choices` outputs: the output
// picked (1 to choices; an empty answer picks 1), 0 to cancel ("q", "Q" or
// Escape), or -1 to ask again (anything else, and every answer longer than
// 64 characters).
int kit_parse_answer(const std::string& line, size_t choices);
