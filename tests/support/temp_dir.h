#pragma once
// Somewhere for a test, or a child it runs, to write files of its own.

#include <string>

// A new empty directory under the system's temporary directory, removed
// with all it holds when the test process that made it exits.
std::string temp_dir();
