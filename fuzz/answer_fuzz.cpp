// The sound set-up's typed answer. The first byte picks how many outputs
// are offered (1 to 16), the rest is the line as typed. An answer that picks
// an output must be a number the whole line spells, in range; a line longer
// than 64 characters is never taken.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/soundkit_card.h"

namespace {

constexpr size_t longest_answer = 64;

// The output a line names as a plain number, as strtol reads one (leading
// blanks, a sign, digits, nothing after); 0 when it is not one or is out of
// the range 1..choices.
long number_named(const std::string& line, size_t choices) {
  size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  if (i == line.size()) return 0;
  long value = 0;
  for (; i < line.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return 0;
    value = value * 10 + (line[i] - '0');
    if (value > 1000) value = 1000;  // beyond every count of outputs
  }
  if (negative || value < 1 || value > static_cast<long>(choices)) return 0;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t choices = 1 + data[0] % 16;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  const int pick = kit_parse_answer(line, choices);
  int want = -1;
  if (line.size() > longest_answer)
    want = -1;
  else if (line == "q" || line == "Q" || line == "\x1b")
    want = 0;
  else if (line.empty())
    want = 1;
  else if (const long n = number_named(line, choices))
    want = static_cast<int>(n);
  if (pick != want) std::abort();
  return 0;
}
