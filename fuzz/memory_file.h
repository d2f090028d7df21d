#pragma once
// An input handed to a reader as a file: the bytes live in one anonymous
// in-memory file, and the reader opens it by name as it would open a file
// on disk, so it meets real file behaviour (seeks, short reads, the end).

#include <cstddef>
#include <cstdint>
#include <string>

// Replaces the memory file's contents with bytes; the name to open it by.
// Aborts when the file cannot be made or written.
std::string memory_file_holding(const uint8_t* bytes, size_t size);
