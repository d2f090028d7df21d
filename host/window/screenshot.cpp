/*
 * Saves a picture under the first free number by creating the file empty to claim its name, then
 * having the PNG writer fill it by path.
 */
#include "host/window/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/vga.h"
#include "host/dump/png_write.h"

std::string save_screenshot(const std::string& dir, const uint8_t* pixels, const uint8_t* palette,
                            std::string* error) {
  const std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (int n = 1; n <= 9999; ++n) {
    char number[32];
    std::snprintf(number, sizeof number, "kelvar-%04d.png", n);
    const std::string name = folder + number;
    // Claiming the name with O_EXCL keeps an existing file, also one made
    // at the same moment by another instance.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      // Only a taken name moves on to the next number; another error, such as a missing folder,
      // would meet every number alike.
      if (errno == EEXIST) continue;
      *error = std::strerror(errno);
      return "";
    }
    close(fd);
    if (!png_write_indexed(name, pixels, vga_width, vga_height, palette, error, png_aspect::vga)) {
      // The claimed file is removed so that a failed write leaves no broken picture and its number
      // stays free.
      unlink(name.c_str());
      return "";
    }
    return name;
  }
  *error = "kelvar-0001.png to kelvar-9999.png all exist";
  return "";
}
