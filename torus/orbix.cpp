#include "torus/orbix.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine3d/3dobject.h"
#include "engine3d/palette_scale.h"
#include "engine3d/screen.h"
#include "framework/demo.h"
#include "framework/pcclock.h"
#include "framework/quit.h"
#include "framework/study.h"
#include "framework/vga.h"
#include "maths/trig.h"
#include "torus/depth_sort.h"
#include "torus/face_list.h"
#include "torus/palette.h"

camera_type camera;
lights_type lights;
face_3d** faces = nullptr;
depth_entry* faces_scratch = nullptr;
uint32_t numpolys = 0;
uint8_t* pal = nullptr;

namespace {

light_type light;

// The part has no way out of a failed allocation; it ends the program as
// the torus generator does.
template <class T>
T* allocate(uint32_t count) {
  T* block = new (std::nothrow) T[count];
  if (block == nullptr) {
    std::fputs("Not enough memory for the 3D objects.\r\n", stdout);
    quit(status_failed, "");
  }
  return block;
}

void turn(object_3d_type& o, int dx, int dy) {
  o.xang = static_cast<int16_t>(o.xang + dx);
  o.yang = static_cast<int16_t>(o.yang + dy);
}

// Frames 649 to 654 scale the colour table read back from the display.
void fade_out() {
  for (int k = 0; k < 256; ++k) {
    outp(vga_port_dac_read_index, static_cast<uint8_t>(k));
    pal[3 * k] = inp(vga_port_dac_data);
    pal[3 * k + 1] = inp(vga_port_dac_data);
    pal[3 * k + 2] = inp(vga_port_dac_data);
  }
  set_fadepalette(0, 255, 1000, 1, pal);
}

void flash_white() {
  outp(vga_port_dac_write_index, 0);
  for (int k = 0; k < 256 * 3; ++k) outp(vga_port_dac_data, 63);
}

}  // namespace

torus_radii breathing_radii(uint32_t a) {
  if (a <= 299) return {static_cast<float>(510.0 - 200.0 * trig_sin(a * 0.25)), 240.0f};
  return {static_cast<float>(510.0 - 200.0 * trig_sin(75.0)),
          static_cast<float>(240.0 - 200.0 * trig_sin(a * 0.25))};
}

namespace {

// The buffers and the tori are made on the first round only; a show that
// runs again reuses them, so it takes no more memory each round.
void build_scene() {
  tempscreen = allocate<uint8_t>(vga_bytes);
  pal = allocate<uint8_t>(768);
  uint32_t room = 0;
  for (int k = 0; k < numobj; ++k) {
    create_torus(&object_e3d[k], 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
    room += object_e3d[k].num_polygons;
  }
  faces = allocate<face_3d*>(room);
  faces_scratch = allocate<depth_entry>(2 * room);
}

}  // namespace

void orbix_setup() {
  if (faces == nullptr) build_scene();
  screen = vga_memory();
  palette_scale = 63;
  make_exp_palette1(0, 64);
  make_exp_palette2(64, 64);
  make_exp_palette3(128, 64);
  make_exp_palette4(192, 64);

  camera.x = 0;
  camera.y = 0;
  camera.z = -2500;
  camera.xang = camera.yang = camera.zang = 0.0f;
  light.x = 0;
  light.y = 0;
  light.z = -2000;
  light.nx = 0;
  light.ny = 0;
  light.nz = -2000;
  light.intensity = 1.0f;
  lights.source = &light;
  lights.sources = 1;

  numpolys = 0;
  for (int k = 0; k < numobj; ++k) {
    object_3d_type& o = object_e3d[k];
    o.xang = o.yang = o.zang = 0;
    // The shape every torus is created with; only the vertices change
    // with reshaping, and they are all recomputed here.
    modify_torus(&o, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
    numpolys += o.num_polygons;
  }
  object_e3d[0].x = 0;
  object_e3d[0].y = 0;
  object_e3d[0].z = -400;
  object_e3d[1].z = 400;
  object_e3d[2].x = 0;
  object_e3d[2].y = 0;
  object_e3d[2].z = -400;
  // Even faces, the first triangle of each quad, take the second ramp of
  // the object's pair, so every quad shows two ramps split along its
  // diagonal: ramps 2 and 1 for objects 0 and 2, ramps 4 and 3 for object 1.
  for (int k = 0; k < numobj; ++k) {
    const object_3d_type& o = object_e3d[k];
    for (uint32_t i = 0; i < o.num_polygons; ++i)
      o.face[i]->source_color =
          static_cast<uint8_t>((palette_scale + 1) * (i % 2 == 0) + (k == 1 ? 128 : 0));
  }
  // Object 2 is built and counted but never shown.
  object_e3d[0].active = 1;
  object_e3d[1].active = 0;
  object_e3d[2].active = 0;
}

void orbix_step(uint32_t a) {
  object_3d_type& big = object_e3d[0];
  object_3d_type& small = object_e3d[1];
  if (a >= 100 && a <= 499) {
    const torus_radii r = breathing_radii(a);
    modify_torus(&big, 24, 24, r.r1a, 510.0f, r.r2a, 240.0f);
  }
  if (a <= 539) turn(big, 5, 3);
  if (a >= 600 && a <= 647) {
    small.active = 1;
    turn(small, 2, 8);
    modify_torus(&small, 24, 24, 170.0f, 170.0f, 80.0f, 80.0f);
    small.x = 0;
    small.y = 0;
    small.z -= 50;
  }
  if (a == 648) flash_white();
  if (a >= 649 && a <= 654) fade_out();
}

void orbix_draw() {
  std::memset(tempscreen, 0, vga_bytes);
  for (int k = 0; k < numobj; ++k) rotate_and_setup_polygons(&object_e3d[k], camera, lights, 2);
  numpolys = setup_face_list(faces, static_cast<uint32_t>(numobj));
  depth_sort(faces, numpolys, faces_scratch);
  draw_faces(faces, numpolys, lights);
}

void orbix_present() {
  if (!run_unpaced) WaitFrame();
  std::memcpy(screen, tempscreen, vga_bytes);
}

namespace {

// The scan-out (a tick) that first shows frame a, drawn now: paced, the one
// after the refresh it waits for; unpaced, only the last frame is ever
// seen, at the next scan-out, each earlier one being copied over at once.
uint64_t shown_at(uint32_t a) {
  if (!run_unpaced) return pc_tick_index() + 2;
  return a == orbix_frames ? pc_tick_index() + 1 : 0;
}

}  // namespace

void orbix_main() {
  uint32_t a = 0;
  orbix_setup();
  do {
    ++a;
    vga_label("torus", a);
    orbix_step(a);
    // A frame is drawn from the scene alone, so a replay for a seek steps
    // the script through the frames it does not show without drawing them.
    if (!study_skips_frame(shown_at(a))) orbix_draw();
    orbix_present();
  } while (a < orbix_frames);
}
