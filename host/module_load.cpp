#include "host/module_load.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The folder of the running program, with its slash; empty when
// /proc/self/exe cannot be read.
std::string program_folder() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Reads exactly size bytes at offset; false on a short read or an error.
bool read_at(int fd, void* to, size_t size, off_t offset) {
  return pread(fd, to, size, offset) == static_cast<ssize_t>(size);
}

// The bytes an ELF file claims to hold: the end of its last program or
// section header table and of its last segment's file contents. 0 when its
// headers cannot be read; the loader then says what is wrong with it.
uint64_t claimed_size(int fd) {
  Elf64_Ehdr h;
  if (!read_at(fd, &h, sizeof h, 0) || std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 ||
      h.e_ident[EI_CLASS] != ELFCLASS64 || h.e_phentsize != sizeof(Elf64_Phdr))
    return 0;
  uint64_t need = std::max<uint64_t>(h.e_phoff + uint64_t{h.e_phnum} * h.e_phentsize,
                                     h.e_shoff + uint64_t{h.e_shnum} * h.e_shentsize);
  std::vector<Elf64_Phdr> segments(h.e_phnum);
  if (!read_at(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr),
               static_cast<off_t>(h.e_phoff)))
    return need;
  for (const Elf64_Phdr& p : segments) need = std::max(need, p.p_offset + p.p_filesz);
  return need;
}

// A module cut short (an interrupted copy) would be mapped past its end,
// and the loader would die of SIGBUS touching it: false, with the reason,
// when the file is shorter than its own headers say.
bool is_whole(const std::string& path, std::string* why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;  // the loader says why it cannot open it
  struct stat st;
  const uint64_t size = fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  const uint64_t need = claimed_size(fd);
  close(fd);
  if (size >= need) return true;
  *why = path + " is cut short (" + std::to_string(size) + " of " + std::to_string(need) +
         " bytes) and was not loaded";
  return false;
}

}  // namespace

const void* load_module_entry(const char* file, const char* symbol, std::string* why) {
  const std::string folder = program_folder();
  if (folder.empty()) {
    *why = "the program's folder is unknown";
    return nullptr;
  }
  const std::string path = folder + file;
  if (!is_whole(path, why)) return nullptr;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* e = dlerror();
    *why = e ? e : path + " did not load";
    return nullptr;
  }
  const void* found = dlsym(module, symbol);
  if (!found) {
    *why = path + " has no " + symbol;
    dlclose(module);
    return nullptr;
  }
  return found;
}
