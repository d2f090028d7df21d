#include "host/module_load.h"

#include <dlfcn.h>
#include <unistd.h>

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

}  // namespace

const void* load_module_entry(const char* file, const char* symbol, std::string* why) {
  const std::string folder = program_folder();
  if (folder.empty()) {
    *why = "the program's folder is unknown";
    return nullptr;
  }
  const std::string path = folder + file;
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
