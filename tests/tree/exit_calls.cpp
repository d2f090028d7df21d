#include "tests/tree/exit_calls.h"

#include <cctype>
#include <regex>
#include <sstream>

std::string code_of_line(const std::string& line, bool* in_block_comment) {
  std::string code = line;
  size_t i = 0;
  const auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < code.size(); ++k) code[k] = ' ';
  };
  while (i < code.size()) {
    if (*in_block_comment) {
      const size_t end = line.find("*/", i);
      const size_t stop = end == std::string::npos ? line.size() : end + 2;
      blank(i, stop);
      if (end != std::string::npos) *in_block_comment = false;
      i = stop;
      continue;
    }
    const char c = line[i];
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      blank(i, line.size());
      break;
    }
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
      *in_block_comment = true;
      blank(i, i + 2);
      i += 2;
      continue;
    }
    // A quote after a digit or letter is a digit separator (1'000) or part
    // of a name, not a literal's start.
    const bool after_word = i > 0 && (std::isalnum(static_cast<unsigned char>(line[i - 1])) != 0);
    if (c == '"' || (c == '\'' && !after_word)) {
      size_t k = i + 1;
      while (k < line.size() && line[k] != c) k += line[k] == '\\' ? 2 : 1;
      blank(i + 1, k);
      i = k + 1;
      continue;
    }
    ++i;
  }
  return code;
}

exit_call exit_call_in(const std::string& code) {
  // A whole name: window_exit( or atexit( is not exit(.
  static const std::regex ends(
      R"((^|[^A-Za-z0-9_])(std::)?(exit|_exit|_Exit|quick_exit|abort)\s*\()");
  static const std::regex registers(
      R"((^|[^A-Za-z0-9_])(std::)?(atexit|at_quick_exit|on_exit)\s*\()");
  if (std::regex_search(code, ends)) return exit_call::ends;
  if (std::regex_search(code, registers)) return exit_call::registers;
  return exit_call::none;
}

std::vector<exit_call_found> exit_calls_in(const std::string& source) {
  std::vector<exit_call_found> found;
  std::istringstream in(source);
  bool in_block_comment = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const exit_call kind = exit_call_in(code_of_line(line, &in_block_comment));
    if (kind != exit_call::none) found.push_back({number, kind, line});
  }
  return found;
}
