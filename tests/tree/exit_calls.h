#pragma once
// Finds, in C++ source text, the calls that end the process (exit, _exit,
// _Exit, quick_exit, abort, std:: or not) and the calls that register exit
// handlers (atexit, at_quick_exit, on_exit). Comments and the insides of
// string and character literals are not code and are not searched.

#include <string>
#include <vector>

enum class exit_call { none, ends, registers };

struct exit_call_found {
  int line;  // from 1
  exit_call kind;
  std::string text;  // the whole line as written
};

// One line of code with its comments and literals blanked out.
// in_block_comment carries a /* ... */ from one line to the next.
std::string code_of_line(const std::string& line, bool* in_block_comment);
// What the code on one line (already through code_of_line) calls.
exit_call exit_call_in(const std::string& code);
// Every such line of a whole source text.
std::vector<exit_call_found> exit_calls_in(const std::string& source);
