#pragma once
// A capture's video frame made from a scan-out: the palette looked up and
// the 320x200 picture blown up with nearest neighbour, all by libswscale.
// The look-up goes to 8-bit RGB at 320x200 first: scaled straight from the
// palette, libswscale would pass through YUV and shift the colours. A frame
// that is that picture already (320x200 BGR0) gets the look-up itself.

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <string>

#include "host/capture/capture_settings.h"

struct SwsContext;

struct capture_geometry {
  int width = 0, height = 0;       // the frame
  int x = 0, y = 0, w = 0, h = 0;  // where the picture lands in it; black around
  int sar_num = 1, sar_den = 1;    // sample aspect ratio
};

// Default 1600x1200; another size gets the largest 4:3 picture that fits,
// centred, at even positions so 4:2:0 chroma lines up; native keeps 320x200
// with 5:6 samples, which players show at 4:3.
capture_geometry capture_geometry_for(const capture_settings& s);

struct capture_picture {
  capture_geometry geometry;
  AVPixelFormat format = AV_PIX_FMT_NONE;
  SwsContext* look_up = nullptr;  // PAL8 to BGR0, 320x200
  SwsContext* scale = nullptr;    // BGR0 to the frame's format, at the picture's size; or none
  AVFrame* rgb = nullptr;         // the look-up's output, when it is scaled
};

bool capture_picture_open(capture_picture* p, const capture_geometry& g, AVPixelFormat format,
                          std::string* error);
// pixels: 320x200 indices; palette: 256 x r, g, b. frame: writable, of the
// geometry's size and the picture's format.
void capture_picture_draw(capture_picture* p, const uint8_t* pixels, const uint8_t* palette,
                          AVFrame* frame);
// rgb: 320x200 x r, g, b (a blend of scan-outs), in place of the look-up.
void capture_picture_draw_rgb(capture_picture* p, const uint8_t* rgb, AVFrame* frame);
void capture_picture_close(capture_picture* p);
