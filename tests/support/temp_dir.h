#pragma once
// Somewhere for a test, or a child it runs, to write files of its own.

#include <string>

// A new empty directory under the system's temporary directory.
std::string temp_dir();
