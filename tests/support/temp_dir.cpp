#include "tests/support/temp_dir.h"

#include <stdlib.h>

std::string temp_dir() {
  char pattern[] = "/tmp/kelvar-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "/tmp";
}
