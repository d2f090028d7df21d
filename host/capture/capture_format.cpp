#include "host/capture/capture_format.h"

#include <cctype>

namespace {

// .mp4 plays everywhere and uploads as it is; .mkv is lossless, every frame
// decoding to the exact palette colours; .webm is the open web's pair.
//
// H.264: the tunnel's moving texture is the hard part. At "medium" libx264
// falls behind real time at 1600x1200 and 70 Hz; "veryfast" keeps ahead
// only just and, at quality 20, smears the texture's single pixels into
// each other. "superfast" at quality 18 runs at about twice real time there
// and keeps every 5x6 block sharp, for more bytes (about 240 MB a minute).
// VP9 comes near real time at that size only in its realtime mode, where
// quality 24 keeps the texture; 32 smears it. FFV1 with every frame a key
// frame (frames encode in parallel), the Golomb-Rice coder (twice as fast
// as the range coder for a fifth more bytes), 16 slices above the smallest
// sizes (decoders can split a frame's work; the slices are part of the
// stream, so they depend on the frame's size alone, never on the machine)
// and no checksums (they cost the encoders and the writing thread time and
// guard nothing a file on a disk needs).
//
// The one-encoder formats' memory at 1600x1200 (their threads are fixed,
// see capture_format): x264 in 8 slice threads codes one frame at a time
// (about 150 MB for the whole capture, where 8 frame threads hold 310 MB)
// for 3% more bytes, and 8 threads keep it ahead of real time with cores
// to spare. Fewer frame threads do not pay either: 4 of them (no sync
// lookahead) hold 210 MB and code the tunnel at 60 fps a fifth slower than
// the 8 slice threads, 3 are slower still, and 15 slice threads lose to 8
// (they split each frame too thin to keep busy). VP9's realtime mode looks
// no frame ahead, so its 25-frame lookahead (100 MB) is not allocated
// (lag-in-frames=0: the same bytes); each of its row threads holds about
// 6 MB, and 4 of them code about 1.5 times real time's work on the tunnel.
const capture_format formats[] = {
    {".mp4", "mp4", "movflags=+faststart", "libx264", "yuv420p",
     "preset=superfast:crf=18:x264-params=sliced-threads=1", false, 0, 8, 0, "aac", "fltp", 256000},
    // FFV1 keeps a cleared packet buffer of 148 bytes a pixel (its worst
    // case; libavcodec allocates a sixteenth more), for as long as the
    // encoder is open. Up to 400x300, 16 encoders of that fit the memory
    // budget, so the native picture is one slice.
    {".mkv", "matroska", "write_crc32=0", "ffv1", "bgr0",
     "g=1:level=3:coder=rice:context=0:slices=16:slicecrc=0", true, 148, 0, 400 * 300, "flac",
     "s16", 0},
    {".webm", "webm", "", "libvpx-vp9", "yuv420p",
     "deadline=realtime:cpu-used=8:row-mt=1:crf=24:b=0:lag-in-frames=0", false, 0, 4, 0, "libopus",
     "s16", 160000},
};

bool ends_with_folded(const std::string& s, const char* tail) {
  size_t n = 0;
  while (tail[n]) ++n;
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  return true;
}

}  // namespace

const char capture_extensions[] = ".mp4, .mkv or .webm";

const capture_format* capture_format_for(const std::string& path) {
  for (const capture_format& f : formats)
    if (ends_with_folded(path, f.extension)) return &f;
  return nullptr;
}
