#pragma once
// A whole file, for tests that compare what a program wrote byte for byte.

#include <string>

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::string& path);
