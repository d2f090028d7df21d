#pragma once
// The torus part: spinning, breathing tori on a fixed 670-frame script.
// orbix_main runs it; its stages are open so that the frame tests and the
// benchmark draw the very frames the show draws.

#include <cstdint>

#include "engine3d/records3d.h"
#include "torus/depth_sort.h"

inline constexpr uint32_t orbix_frames = 670;

// The part's scene besides `object_e3d`: the viewer, its one light, the
// face list (room for `numpolys` faces at set-up; after a frame `numpolys`
// is the number of faces in it) with its sort scratch (twice that room),
// and the colour table read back for the fade. Nothing here is ever
// released.
extern camera_type camera;
extern lights_type lights;
extern face_3d** faces;
extern depth_entry* faces_scratch;
extern uint32_t numpolys;
extern uint8_t* pal;

// Ring radius and tube height of the big torus in the frames that reshape
// it (100 to 499), in the single precision modify_torus takes.
struct torus_radii {
  float r1a, r2a;
};
torus_radii breathing_radii(uint32_t a);

// Colour ramps, the three tori, camera, light and buffers. The tori and
// buffers are made on the first call and put back to their first shape on
// later ones (the show runs again in a loop). When memory runs out it
// prints one line and ends the program with status 0.
void orbix_setup();
// The script's changes to the scene and the colour table for frame a
// (1 to 670).
void orbix_step(uint32_t a);
// Draws the scene into `tempscreen`, far faces first.
void orbix_draw();
// Waits for the next refresh, unless `run_unpaced`, and copies the frame
// to the display.
void orbix_present();

void orbix_main();
