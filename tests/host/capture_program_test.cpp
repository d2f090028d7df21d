#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>

#include <libopenmpt/libopenmpt.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/scanout.h"
#include "framework/soundkit_fade.h"
#include "framework/soundkit_mix.h"
#include "host/capture/capture_timing.h"
#include "show/show.h"
#include "tests/host/kelvar_child.h"
#include "tests/host/media_file.h"
#include "tests/support/read_file.h"

namespace {

const std::string data_dir = KELVAR_SOURCE_DIR "/data";

// Every name in dir, hidden ones too.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

size_t lines_in(const std::string& s) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

// The show's music as the sound kit renders it under virtual time, refresh
// by refresh from the first tick.
std::vector<int16_t> lockstep_music(uint64_t refreshes) {
  const std::string xm = read_file(data_dir + "/SCEESIK.XM");
  openmpt_module* mod = openmpt_module_create_from_memory2(
      xm.data(), xm.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  soundkit_mix_apply(mod);
  std::vector<int16_t> out(capture_sound_frames_until(refreshes) * 2);
  for (uint64_t k = 1; k <= refreshes; ++k) {
    const uint64_t at = capture_sound_frames_until(k - 1);
    openmpt_module_read_interleaved_stereo(mod, soundkit_mix::sample_rate,
                                           capture_sound_frames_until(k) - at, out.data() + 2 * at);
  }
  openmpt_module_destroy(mod);
  return out;
}

// The show's scan-outs as a headless run shows them, each looked up through
// its palette and hashed: the show runs in a child process with a scan-out
// hook that records them.
std::vector<uint64_t> recorded;

// The palette looked up by libswscale, which does it exactly (the capture's
// own look-up is checked by hand in capture_picture_test).
void record_scanout(uint64_t) {
  static uint8_t pixels[64000], palette[768];
  scanout_indexed(pixels, palette);
  uint32_t argb[256];
  for (int i = 0; i < 256; ++i)
    argb[i] = 0xFF000000u | static_cast<uint32_t>(palette[3 * i]) << 16 |
              static_cast<uint32_t>(palette[3 * i + 1]) << 8 | palette[3 * i + 2];
  static SwsContext* look_up = sws_getContext(320, 200, AV_PIX_FMT_PAL8, 320, 200, AV_PIX_FMT_RGB24,
                                              SWS_POINT, nullptr, nullptr, nullptr);
  std::string rgb(64000 * 3, '\0');
  const uint8_t* src[4] = {pixels, reinterpret_cast<const uint8_t*>(argb), nullptr, nullptr};
  const int src_stride[4] = {320, 1024, 0, 0};
  uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(rgb.data()), nullptr, nullptr, nullptr};
  const int dst_stride[4] = {320 * 3, 0, 0, 0};
  sws_scale(look_up, src, src_stride, 0, 200, dst, dst_stride);
  recorded.push_back(bytes_hash(rgb));
}

std::vector<uint64_t> recorded_scanouts() {
  const std::string file = temp_dir() + "/scanouts";
  const program_run r = run_child(data_dir, [&] {
    fresh_machine();
    host_plug({.scanout = record_scanout});
    char name[] = "kelvar";
    char* argv[] = {name, nullptr};
    const int status = demo_main(1, argv);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(recorded.data()),
               static_cast<std::streamsize>(recorded.size() * 8));
    return status;
  });
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string bytes = read_file(file);
  std::vector<uint64_t> hashes(bytes.size() / 8);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(hashes.size() * 8),
            reinterpret_cast<char*>(hashes.data()));
  return hashes;
}

bool same_file(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> p(1 << 20), q(1 << 20);
  while (x && y) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount() || !std::equal(p.begin(), p.begin() + x.gcount(), q.begin()))
      return false;
  }
  return x.eof() && y.eof();
}

// The first place where two lists of pictures differ, or -1.
long first_difference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST(CaptureProgram, ALosslessCaptureIsTheShowScanOutForScanOutWithItsSound) {
  const std::string out = temp_dir();
  const std::string first = out + "/first.mkv", second = out + "/second.mkv",
                    thirty = out + "/thirty.mkv";
  // Three captures of the same show at once, two at the display's rate and
  // one at 30 frames a second, while the show runs here recording its
  // scan-outs.
  const child_process runs[] = {
      start_kelvar({"--capture", first, "--capture-size", "native"}, data_dir),
      start_kelvar({"--capture=" + second, "--capture-size=native"}, data_dir),
      start_kelvar({"--capture", thirty, "--capture-size", "native", "--capture-fps", "30"},
                   data_dir),
  };
  const std::vector<uint64_t> shown = recorded_scanouts();
  const uint64_t scanouts = shown.size();
  ASSERT_GT(scanouts, 600u);
  for (const child_process& c : runs) {
    const program_run r = finish_child(c);
    ASSERT_EQ(r.status, 1) << r.err;
    // Without a terminal the closing line is all a capture says.
    EXPECT_EQ(lines_in(r.err), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("kelvar: wrote " + out + "/", 0), 0u) << r.err;
  }
  EXPECT_TRUE(same_file(first, second)) << "two captures of the show differ";

  // Every scan-out is one frame, at 70.086 Hz (to the millisecond, the
  // container's precision), the palette's exact colours.
  const media_video pictures = read_video_packets(first);
  EXPECT_EQ(first_difference(picture_hashes(pictures), shown), -1);
  const media_file m = read_media(first);
  ASSERT_EQ(m.error, "");
  const media_stream* v = m.find("video");
  const media_stream* a = m.find("audio");
  ASSERT_TRUE(v && a);
  EXPECT_EQ(v->codec, "ffv1");
  EXPECT_EQ(v->pixel_format, "bgr0");
  EXPECT_EQ(v->width, 320);
  EXPECT_EQ(v->height, 200);
  EXPECT_EQ(v->sar_num * 6, v->sar_den * 5);
  EXPECT_EQ(static_cast<uint64_t>(v->frames), scanouts);
  for (size_t i = 0; i < v->times.size(); ++i)
    ASSERT_NEAR(v->times[i], static_cast<double>(i) * 359200 / 25175000, 0.0005) << i;

  // The sound: the kit's lockstep rendering of the music, sample for sample,
  // exactly the refreshes' length.
  EXPECT_EQ(a->codec, "flac");
  EXPECT_EQ(a->sample_rate, 48000);
  EXPECT_EQ(a->channels, 2);
  EXPECT_EQ(static_cast<uint64_t>(a->frames), capture_sound_frames_until(scanouts));
  EXPECT_TRUE(m.sound == lockstep_music(scanouts)) << "the sound is not the show's music";

  // At 30 frames a second, frame i shows the scan-out on screen at i / 30 s
  // (refresh k lasts from (k - 1) to k times 359200 / 25175000 s): its
  // packet is that scan-out's, every frame being coded alone.
  const media_video slower = read_video_packets(thirty);
  ASSERT_EQ(slower.packets.size(), capture_frames_before(scanouts, 30));
  long wrong = -1;
  for (uint64_t i = 0; i < slower.packets.size() && wrong < 0; ++i) {
    const uint64_t k = i * 25175000 / (30 * 359200) + 1;
    if (k > scanouts || slower.packets[i] != pictures.packets[k - 1]) wrong = static_cast<long>(i);
  }
  EXPECT_EQ(wrong, -1);
  const media_file t = read_media(thirty);
  ASSERT_TRUE(t.find("video") && t.find("audio"));
  EXPECT_EQ(t.find("video")->rate_num, 30);
  EXPECT_EQ(t.find("video")->rate_den, 1);
  EXPECT_EQ(static_cast<uint64_t>(t.find("audio")->frames),
            capture_frames_before(scanouts, 30) * 1600);
  // Half a gigabyte of captures.
  std::filesystem::remove_all(out);
}

// A key in the tunnel cuts the show short at full level: the capture's
// sound is still the kit's lockstep rendering to the sample, up to its last
// 5 ms, which ramp down to silence instead of breaking off.
TEST(CaptureProgram, ASoundCutShortByAKeyFadesOutInItsLastMilliseconds) {
  const std::string out = temp_dir();
  const std::string file = out + "/cut.mkv";
  const program_run r = finish_child(
      start_kelvar({"--capture", file, "--capture-size", "native", "--key-at", "1600"}, data_dir));
  ASSERT_EQ(r.status, 1) << r.err;
  const media_file m = read_media(file);
  ASSERT_EQ(m.error, "");
  const media_stream* v = m.find("video");
  ASSERT_TRUE(v);
  std::vector<int16_t> expected = lockstep_music(static_cast<uint64_t>(v->frames));
  ASSERT_EQ(m.sound.size(), expected.size());
  const int fade = soundkit_fade_frames;
  int16_t* tail = expected.data() + expected.size() - 2 * fade;
  // The music was loud where it was cut.
  EXPECT_GT(*std::max_element(tail, tail + 2 * fade), 2000);
  soundkit_fade_out(tail, fade);
  EXPECT_TRUE(m.sound == expected) << "the sound is not the show's music, faded at its end";
  EXPECT_EQ(m.sound.back(), 0);
  EXPECT_EQ(m.sound[m.sound.size() - 2], 0);
  std::filesystem::remove_all(out);
}

struct format_case {
  const char* file;
  std::vector<std::string> options;
  const char* video_codec;
  const char* audio_codec;
  int width, height;
  double aspect;  // of the whole picture as shown
  int rate_num, rate_den;
  double start_slack;  // seconds the pictures may start late: the container's rounding
  double sound_slack;  // seconds the sound may end from the pictures
};

TEST(CaptureProgram, EachFormatCarriesItsStreamsAtTheirRateSizeAndLength) {
  // A short show: no pictures to read, the torus part unpaced (it takes no
  // refreshes), a key that ends the tunnel at once; the music plays.
  const std::string dir = temp_dir();
  std::ofstream(dir + "/SCEESIK.XM", std::ios::binary) << read_file(data_dir + "/SCEESIK.XM");
  const format_case cases[] = {
      {"show.mp4",
       {"--capture-size", "320x240"},
       "h264",
       "aac",
       320,
       240,
       4.0 / 3,
       25175000,
       359200,
       0,
       0.03},
      {"show.webm",
       {"--capture-size", "native", "--capture-fps", "30"},
       "vp9",
       "opus",
       320,
       200,
       4.0 / 3,
       30,
       1,
       0.008,
       0.03},
      {"show.MKV",
       {"--capture-fps", "60", "--capture-size", "800x450"},
       "ffv1",
       "flac",
       800,
       450,
       16.0 / 9,
       60,
       1,
       0,
       0.002},
  };
  std::vector<child_process> runs;
  for (const format_case& c : cases) {
    std::vector<std::string> args{"--unpaced", "--key-at", "1", "--capture", dir + "/" + c.file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    runs.push_back(start_kelvar(args, dir));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const format_case& c = cases[i];
    SCOPED_TRACE(c.file);
    const program_run r = finish_child(runs[i]);
    ASSERT_EQ(r.status, 1) << r.err;
    const media_file m = read_media(dir + "/" + c.file);
    ASSERT_EQ(m.error, "");
    // A picture, a sound, and in MP4 the chapters' track.
    ASSERT_EQ(m.streams.size(), std::string(c.file).ends_with(".mp4") ? 3u : 2u);
    const media_stream* v = m.find("video");
    const media_stream* a = m.find("audio");
    ASSERT_TRUE(v && a);
    EXPECT_EQ(v->codec, c.video_codec);
    EXPECT_EQ(a->codec, c.audio_codec);
    EXPECT_EQ(v->width, c.width);
    EXPECT_EQ(v->height, c.height);
    const double sar = v->sar_num ? static_cast<double>(v->sar_num) / v->sar_den : 1.0;
    EXPECT_NEAR(c.width * sar / c.height, c.aspect, 0.005);
    // The rate as stored, reduced: 25175000 / 359200 = 125875 / 1796.
    EXPECT_EQ(static_cast<int64_t>(v->rate_num) * c.rate_den,
              static_cast<int64_t>(v->rate_den) * c.rate_num);
    EXPECT_EQ(a->sample_rate, 48000);
    EXPECT_EQ(a->channels, 2);
    // The pictures start at 0 and last their frames; so does the sound.
    const double frame = static_cast<double>(c.rate_den) / c.rate_num;
    EXPECT_GT(v->frames, 100);
    EXPECT_NEAR(v->start, 0.0, c.start_slack + 1e-9);
    EXPECT_NEAR(v->end - v->start, static_cast<double>(v->frames) * frame, 0.001);
    EXPECT_NEAR(a->start, 0.0, 0.001);
    EXPECT_NEAR(a->end, v->end, c.sound_slack);
  }
  std::filesystem::remove_all(dir);
}

// The child runs on the first of the CPUs it may use, as on a one-core
// machine.
void on_one_cpu() {
  cpu_set_t all, one;
  if (sched_getaffinity(0, sizeof all, &all) != 0) _exit(96);
  CPU_ZERO(&one);
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &all)) {
      CPU_SET(i, &one);
      break;
    }
  if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(96);
}

TEST(CaptureProgram, EachFormatWritesTheSameBytesOnOneCoreAsOnAllOfThem) {
  // The encoders' threads are constants: a machine's cores change how fast
  // a file is written, never what it holds.
  const std::string dir = temp_dir();
  std::ofstream(dir + "/SCEESIK.XM", std::ios::binary) << read_file(data_dir + "/SCEESIK.XM");
  const char* const files[] = {"show.mp4", "show.webm", "show.mkv"};
  std::vector<child_process> runs;
  for (const char* file : files)
    for (const bool one_cpu : {false, true}) {
      const std::string path = dir + "/" + (one_cpu ? "one-" : "all-") + file;
      runs.push_back(start_kelvar(
          {"--unpaced", "--key-at", "1", "--capture", path, "--capture-size", "640x480"}, dir, 0, 0,
          "", {}, "", one_cpu ? std::function<void()>(on_one_cpu) : nullptr));
    }
  for (child_process& c : runs) {
    const program_run r = finish_child(c);
    ASSERT_EQ(r.status, 1) << r.err;
  }
  for (const char* file : files) {
    SCOPED_TRACE(file);
    EXPECT_GT(read_file(dir + "/all-" + file).size(), 100000u);
    EXPECT_TRUE(same_file(dir + "/all-" + file, dir + "/one-" + file));
  }
  std::filesystem::remove_all(dir);
}

struct failure_case {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the output directory
  bool whole_show;                // from data/ rather than an empty directory
  int signal_after_start;         // 0: none
  long file_limit;
  const char* said;  // in the one line on standard error
};

TEST(CaptureProgram, AFailedOrStoppedCaptureLeavesNoFileSaysWhyInOneLineAndEndsWithStatus0) {
  const failure_case cases[] = {
      {"unknown extension", {"--capture", "@/show.avi"}, false, 0, 0, ".mp4, .mkv or .webm"},
      {"unwritable directory",
       {"--capture", "/proc/kelvar-capture/show.mkv"},
       false,
       0,
       0,
       "cannot write /proc/kelvar-capture/show.mkv"},
      {"missing directory",
       {"--capture", "@/missing/show.mp4"},
       false,
       0,
       0,
       "No such file or directory"},
      {"a directory", {"--capture", "@/dir.mkv"}, false, 0, 0, "it is a directory"},
      {"disk full",
       {"--capture", "@/show.mkv", "--capture-size", "native"},
       true,
       0,
       1 << 20,
       "File too large"},
      {"SIGINT", {"--capture", "@/show.mp4"}, true, SIGINT, 0, "capture stopped by SIGINT"},
      {"SIGTERM", {"--capture", "@/show.mkv"}, true, SIGTERM, 0, "capture stopped by SIGTERM"},
      {"show fails", {"/SC", "--capture", "@/show.mkv"}, false, 0, 0, "the show did not complete"},
      {"no rate", {"--capture", "@/show.mkv", "--capture-fps", "75"}, false, 0, 0, "--capture-fps"},
      {"odd size",
       {"--capture", "@/show.mkv", "--capture-size", "641x480"},
       false,
       0,
       0,
       "--capture-size"},
      {"size alone", {"--capture-size", "native"}, false, 0, 0, "go with --capture"},
      {"with a dump",
       {"--capture", "@/show.mkv", "--dump-frames", "@/dump"},
       false,
       0,
       0,
       "together"},
  };
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = temp_dir();
    std::vector<std::string> args;
    for (std::string a : c.args) {
      if (a[0] == '@') a = out + a.substr(1);
      args.push_back(a);
    }
    if (std::string(c.name) == "a directory") {
      ASSERT_EQ(mkdir((out + "/dir.mkv").c_str(), 0777), 0);
    }
    const child_process child =
        start_kelvar(args, c.whole_show ? data_dir : temp_dir(), c.file_limit);
    if (c.signal_after_start) {
      // Once it has a file open in out (one without a name, where the file
      // system has them) the capture is under way.
      const std::string fds = "/proc/" + std::to_string(child.pid) + "/fd";
      bool writing = false;
      for (int i = 0; i < 3000 && !writing; ++i) {
        std::error_code e;
        for (const auto& fd : std::filesystem::directory_iterator(fds, e))
          writing = writing ||
                    std::filesystem::read_symlink(fd.path(), e).string().rfind(out + "/", 0) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      kill(child.pid, c.signal_after_start);
    }
    const program_run r = finish_child(child);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_in(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    std::vector<std::string> left = files_in(out);
    if (std::string(c.name) == "a directory")
      left.erase(std::find(left.begin(), left.end(), "dir.mkv"));
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

TEST(CaptureProgram, HelpListsTheCaptureOptions) {
  const program_run help = finish_child(start_kelvar({"--help"}, temp_dir()));
  EXPECT_EQ(help.status, 1);
  for (const char* option :
       {"--capture FILE", "--capture-fps N", "--capture-size WxH", "--key-at N"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
