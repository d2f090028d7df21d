#include "host/window/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/vga.h"
#include "host/dump/png_write.h"

std::string save_screenshot(const uint8_t* pixels, const uint8_t* palette, std::string* error) {
  // The installed launcher runs the program in its read-only data folder
  // and names the folder the person started it in instead.
  const char* const folder = std::getenv("KELVAR_SCREENSHOTS");
  const std::string prefix = folder && *folder ? std::string(folder) + "/" : "";
  for (int n = 1; n <= 9999; ++n) {
    char number[32];
    std::snprintf(number, sizeof number, "kelvar-%04d.png", n);
    const std::string path = prefix + number;
    const char* const name = path.c_str();
    // Claiming the name with O_EXCL keeps an existing file, also one made
    // at the same moment by another instance.
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *error = std::strerror(errno);
      return "";
    }
    close(fd);
    if (!png_write_indexed(name, pixels, vga_width, vga_height, palette, error)) {
      unlink(name);
      return "";
    }
    return path;
  }
  *error = "kelvar-0001.png to kelvar-9999.png all exist";
  return "";
}
