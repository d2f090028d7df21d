#pragma once
// Warnings about the show's inputs (a missing module, a picture that cannot
// be read), which every round of a looping show meets again.

#include <string>

// Writes line to standard error unless this run has written it already:
// a warning is news once, not at every round. Any thread may call it.
void warn_once(const std::string& line);
