#include "tests/support/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

// The directories this process made. A test run makes tens of thousands of
// them, so they go when the process ends; a child forked from the test
// inherits the list and must leave its parent's files alone.
struct made_dirs {
  std::mutex lock;
  std::vector<std::string> paths;
  pid_t owner = getpid();
  ~made_dirs() {
    if (getpid() != owner) return;
    std::error_code ignored;
    for (const std::string& p : paths) std::filesystem::remove_all(p, ignored);
  }
};

made_dirs& dirs() {
  static made_dirs d;
  return d;
}

}  // namespace

std::string temp_dir() {
  made_dirs& made = dirs();
  char pattern[] = "/tmp/kelvar-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) return "/tmp";
  std::lock_guard<std::mutex> g(made.lock);
  made.paths.emplace_back(dir);
  return dir;
}
