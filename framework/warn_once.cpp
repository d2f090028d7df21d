#include "framework/warn_once.h"

#include <cstdio>
#include <set>

namespace {

std::set<std::string> said;

}  // namespace

void warn_once(const std::string& line) {
  if (!said.insert(line).second) return;
  std::fprintf(stderr, "%s\n", line.c_str());
}
