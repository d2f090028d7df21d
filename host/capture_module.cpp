#include "host/capture_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

const capture_module_entry* entry = nullptr;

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

// The module stays loaded to the end: its quit step and hooks are its code.
const capture_module_entry* load(std::string* why) {
  const std::string folder = program_folder();
  if (folder.empty()) {
    *why = "the program's folder is unknown";
    return nullptr;
  }
  const std::string path = folder + capture_module_file;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* e = dlerror();
    *why = e ? e : path + " did not load";
    return nullptr;
  }
  const auto* found =
      static_cast<const capture_module_entry*>(dlsym(module, capture_module_symbol));
  if (!found) {
    *why = path + " has no " + capture_module_symbol;
    dlclose(module);
    return nullptr;
  }
  return found;
}

}  // namespace

bool capture_module_start(const capture_settings& s) {
  std::string why;
  const capture_module_entry* loaded = load(&why);
  if (!loaded) {
    std::fprintf(stderr, "kelvar: cannot capture: %s\n", why.c_str());
    return false;
  }
  if (!loaded->start(s)) return false;
  entry = loaded;
  return true;
}

bool capture_module_finish(bool show_completed) {
  return entry ? entry->finish(show_completed) : true;
}
