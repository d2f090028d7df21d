#include "pictures/picture_part.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/quit.h"
#include "framework/regular_file.h"
#include "framework/vga.h"
#include "framework/warn_once.h"
#include "pictures/colour_table.h"
#include "pictures/dgf_file.h"
#include "pictures/glow.h"
#include "pictures/random.h"

uint8_t pic[vga_bytes];
uint8_t* videomem = vga_memory();

namespace {

// Retrace waits since Qmain began; the frame dump shows each scan-out with
// the number of the wait it fell in.
uint32_t retraces = 0;

// Where the glow is fed: found once per glow, as the picture does not
// change while it glows.
glow_mask glow_pixels;

// Returns at the end of the current or the next vertical retrace.
void wait_retrace() {
  vga_label("pictures", ++retraces);
  while (!(inp(vga_port_input_status) & vga_status_retrace)) {
  }
  while (inp(vga_port_input_status) & vga_status_retrace) {
  }
}

// A picture file to read, or nullptr: a missing one is skipped quietly, one
// that is there but cannot be read is skipped with a line saying why.
std::FILE* open_picture(const char* rixfile) {
  std::string why;
  const int fd = open_regular_file(rixfile, &why);
  std::FILE* f = fd < 0 ? nullptr : fdopen(fd, "rb");
  if (fd >= 0 && !f) {
    why = "out of memory";
    close(fd);
  }
  if (!f && !why.empty())
    warn_once(std::string("kelvar: cannot read the picture ") + rixfile + " (" + why +
              "); it is skipped");
  return f;
}

void read_pixels(const char* rixfile) {
  if (std::FILE* f = open_picture(rixfile)) {
    read_dgf_pixels(f, pic);
    std::fclose(f);
  }
}

}  // namespace

void pal1() {
  for (int i = 1; i < 256; ++i) {
    const uint8_t e = static_cast<uint8_t>(i);
    if (i < 32)
      set_colour(e, static_cast<uint8_t>(2 * (i - 1)), 0, 0);
    else if (i < 64)
      set_colour(e, 63, static_cast<uint8_t>(2 * (i - 32)), 0);
    else if (i < 128)
      set_colour(e, 63, 63, static_cast<uint8_t>(i - 64));
    else {
      const uint8_t grey = static_cast<uint8_t>(63 - (i - 128) / 2);
      set_colour(e, grey, grey, 63);
    }
  }
}

void demo1(const char* rixfile, int pcout) {
  // Held so that a seek of study mode, which leaves the glow from one of
  // its waits, gives the buffer back.
  const std::unique_ptr<uint8_t[]> held(new (std::nothrow) uint8_t[65000]);
  uint8_t* buff = held.get();
  if (!buff) {
    std::fputs("Not enough memory for the glow...\r\n", stdout);
    quit(status_failed, "");
  }
  read_pixels(rixfile);
  std::memset(buff, 0, vga_bytes);
  wait_retrace();

  find_glow_mask(pic, &glow_pixels);
  int frame = 0;
  do {
    glow_frame(buff, glow_pixels);
    std::memcpy(videomem, buff, bytestocopy);
    wait_retrace();
  } while (++frame < pcout);
}

void demo(const char* rixfile, int pcout) {
  if (std::FILE* f = open_picture(rixfile)) {
    load_dgf_palette(f);
    // The top entry is white whatever the file holds.
    set_colour(255, 63, 63, 63);
    read_dgf_pixels(f, pic);
    std::fclose(f);
  }
  std::memcpy(videomem, pic, bytestocopy);
  wait_retrace();
  for (int i = 0; i < pcout; ++i) wait_retrace();
}

int Qmain() {
  retraces = 0;
  seed_random(glow_seed);
  pal1();
  wait_retrace();
  demo1("1.dgf", 200);
  demo("2.dgf", 150);
  demo("3.dgf", 150);
  demo("4.dgf", 150);
  demo("5.dgf", 150);
  std::memset(videomem, 0, vga_bytes);
  return 0;
}
