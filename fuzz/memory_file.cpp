/*
 * Keeps one in-memory file for the whole process, so each call changes what names returned earlier
 * read.
 */
#include "fuzz/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int file = -1;

}  // namespace

std::string memory_file_holding(const uint8_t* bytes, size_t size) {
  if (file < 0) file = memfd_create("fuzz-input", MFD_CLOEXEC);
  // Emptying first keeps a longer earlier input's tail out of a shorter one.
  if (file < 0 || ftruncate(file, 0) != 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = pwrite(file, bytes + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(file);
}
