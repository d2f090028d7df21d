/*
 * Turns a 320x200 picture into a video frame of the capture's size and pixel format. The geometry
 * decides where the picture lands, and capture_picture_open builds the libswscale contexts from
 * it. Both draw functions first make a BGR0 picture, from palette indices or from blended RGB, and
 * then share scale_out. When the frame is itself 320x200 BGR0, scale and rgb stay null and the
 * picture is written straight into the frame.
 */
#include "host/capture/capture_picture.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "framework/vga.h"

capture_geometry capture_geometry_for(const capture_settings& s) {
  capture_geometry g;
  if (s.native) {
    g.width = g.w = vga_width;
    g.height = g.h = vga_height;
    // 320x200 shown at 4:3: each sample is 5/6 as wide as it is high.
    g.sar_num = 5;
    g.sar_den = 6;
    return g;
  }
  g.width = g.w = s.width;
  g.height = g.h = s.height;
  // Cross-multiplying compares the shape with 4:3 without rounding. 1920x1080 gives 5760 against
  // 4320, so the picture is 1440 wide at x 240; 1000x1000 gives 3000 against 4000, so it is 750
  // high at y 124, rounded down from 125.
  const int64_t across = static_cast<int64_t>(s.width) * 3;
  const int64_t down = static_cast<int64_t>(s.height) * 4;
  if (across > down) {
    g.w = (s.height * 4 / 3) & ~1;
    g.x = ((s.width - g.w) / 2) & ~1;
  } else if (across < down) {
    g.h = (s.width * 3 / 4) & ~1;
    g.y = ((s.height - g.h) / 2) & ~1;
  }
  return g;
}

namespace {

bool yuv(AVPixelFormat format) {
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
  return d && !(d->flags & AV_PIX_FMT_FLAG_RGB) && d->nb_components >= 3;
}

// Where the 320x200 BGR0 picture is made: the frame itself where it needs
// no scaling.
AVFrame* picture_in(capture_picture* p, AVFrame* frame) { return p->scale ? p->rgb : frame; }

// The 320x200 BGR0 picture in p->rgb, scaled into its place in frame.
void scale_out(capture_picture* p, AVFrame* frame) {
  if (!p->scale) return;
  const capture_geometry& g = p->geometry;
  // Copies of the plane pointers, so moving them to the picture's corner leaves the frame's own
  // untouched.
  uint8_t* dst[4] = {frame->data[0], frame->data[1], frame->data[2], frame->data[3]};
  if (g.w != g.width || g.h != g.height) {
    const ptrdiff_t linesize[4] = {frame->linesize[0], frame->linesize[1], frame->linesize[2],
                                   frame->linesize[3]};
    // The scaler writes only the picture's rectangle, so the borders must be blacked here. The
    // range has to match the scaler's output: black is luma 16 in limited-range YUV, but 0 in RGB.
    av_image_fill_black(dst, linesize, p->format,
                        yuv(p->format) ? AVCOL_RANGE_MPEG : AVCOL_RANGE_JPEG, g.width, g.height);
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(p->format);
    int step[4];
    av_image_fill_max_pixsteps(step, nullptr, d);
    for (int i = 0; i < 4 && dst[i]; ++i) {
      // Planes 1 and 2 are offset in chroma samples: in yuv420p an x of 240 moves luma by 240
      // bytes and chroma by 120. Even offsets make the halving exact.
      const bool chroma = i == 1 || i == 2;
      const int x = chroma ? g.x >> d->log2_chroma_w : g.x;
      const int y = chroma ? g.y >> d->log2_chroma_h : g.y;
      dst[i] +=
          static_cast<ptrdiff_t>(y) * frame->linesize[i] + static_cast<ptrdiff_t>(x) * step[i];
    }
  }
  sws_scale(p->scale, p->rgb->data, p->rgb->linesize, 0, vga_height, dst, frame->linesize);
}

}  // namespace

bool capture_picture_open(capture_picture* p, const capture_geometry& g, AVPixelFormat format,
                          std::string* error) {
  p->geometry = g;
  p->format = format;
  p->look_up = sws_getContext(vga_width, vga_height, AV_PIX_FMT_PAL8, vga_width, vga_height,
                              AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
  const bool as_it_is = format == AV_PIX_FMT_BGR0 && g.width == vga_width &&
                        g.height == vga_height && g.w == vga_width && g.h == vga_height;
  bool ok = p->look_up != nullptr;
  if (!as_it_is) {
    // Full chroma input: the colour of every source pixel, not of pairs.
    const int flags = SWS_POINT | (yuv(format) ? SWS_FULL_CHR_H_INP | SWS_ACCURATE_RND : 0);
    p->scale = sws_getContext(vga_width, vga_height, AV_PIX_FMT_BGR0, g.w, g.h, format, flags,
                              nullptr, nullptr, nullptr);
    p->rgb = av_frame_alloc();
    if (p->rgb) {
      // av_frame_get_buffer sizes its allocation from these fields, so they must be set before it
      // is called.
      p->rgb->format = AV_PIX_FMT_BGR0;
      p->rgb->width = vga_width;
      p->rgb->height = vga_height;
    }
    ok = ok && p->scale && p->rgb && av_frame_get_buffer(p->rgb, 0) >= 0;
  }
  if (!ok) {
    *error = std::string("libswscale cannot make ") + av_get_pix_fmt_name(format) + " pictures";
    capture_picture_close(p);
    return false;
  }
  if (yuv(format)) {
    // Full-range RGB to limited-range BT.709, as the stream is tagged.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // A YUV format is never the unscaled case, so scale exists here. The 1 and the first 0 after
    // the tables mark full-range input and limited-range output; the rest leave brightness,
    // contrast and saturation unchanged, 1 << 16 being 1.0 in fixed point.
    sws_setColorspaceDetails(p->scale, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }
  return true;
}

void capture_picture_draw(capture_picture* p, const uint8_t* pixels, const uint8_t* palette,
                          AVFrame* frame) {
  // libswscale's PAL8 palette: 32-bit entries, alpha in the top byte.
  uint32_t argb[256];
  // Each entry is packed as one 32-bit value: r 255, g 128, b 0 becomes 0xFFFF8000.
  for (int i = 0; i < 256; ++i)
    argb[i] = 0xFF000000u | static_cast<uint32_t>(palette[3 * i]) << 16 |
              static_cast<uint32_t>(palette[3 * i + 1]) << 8 | palette[3 * i + 2];
  const uint8_t* src[4] = {pixels, reinterpret_cast<const uint8_t*>(argb), nullptr, nullptr};
  const int src_stride[4] = {vga_width, 4 * 256, 0, 0};
  AVFrame* picture = picture_in(p, frame);
  sws_scale(p->look_up, src, src_stride, 0, vga_height, picture->data, picture->linesize);
  scale_out(p, frame);
}

void capture_picture_draw_rgb(capture_picture* p, const uint8_t* rgb, AVFrame* frame) {
  AVFrame* picture = picture_in(p, frame);
  for (int y = 0; y < vga_height; ++y) {
    // Rows are stepped by linesize because libav may pad them beyond the 1280 bytes that 320
    // pixels take.
    uint8_t* out = picture->data[0] + static_cast<ptrdiff_t>(y) * picture->linesize[0];
    const uint8_t* in = rgb + static_cast<ptrdiff_t>(y) * vga_width * 3;
    for (int x = 0; x < vga_width; ++x, out += 4, in += 3) {
      // BGR0 keeps blue first in memory, so r, g, b of 10, 20, 30 is stored as 30, 20, 10, 0.
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 0;
    }
  }
  scale_out(p, frame);
}

void capture_picture_close(capture_picture* p) {
  // These calls accept null, so this also clears up a half-made capture_picture_open and may be
  // repeated. av_frame_free nulls rgb itself; the two contexts have to be nulled by hand.
  sws_freeContext(p->look_up);
  sws_freeContext(p->scale);
  av_frame_free(&p->rgb);
  p->look_up = nullptr;
  p->scale = nullptr;
}
