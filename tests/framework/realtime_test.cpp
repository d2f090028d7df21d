#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/demo.h"
#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/soundkit.h"
#include "framework/vga.h"
#include "host/window/audio_sdl.h"
#include "tests/framework/machine.h"
#include "tools/music/xm_writer.h"

namespace {

std::string fixture_module() {
  const std::string path = temp_dir() + "/tiny.xm";
  xm_save(path, xm_write(xm_minimal_module()));
  return path;
}

class Music : public ::testing::Test {
 protected:
  void SetUp() override { start_show_machine(); }
  void TearDown() override {
    StopMOD();
    UnLoadMOD();
    tear_down_show();
  }
};

TEST_F(Music, ModuleGoesThroughLoadPlayStopAndFree) {
  ASSERT_EQ(LoadMOD(fixture_module().c_str()), 1);
  EXPECT_EQ(modLoaded, 1);
  EXPECT_EQ(PlayMOD(), 1);
  EXPECT_EQ(modPalying, 1);
  EXPECT_EQ(StopMOD(), 1);
  EXPECT_EQ(modPalying, 0);
  EXPECT_EQ(UnLoadMOD(), 1);
  EXPECT_EQ(modLoaded, 0);
}

TEST_F(Music, AFailedStopOrFreeKeepsItsFlagSoALaterCallTriesAgain) {
  ASSERT_EQ(LoadMOD(fixture_module().c_str()), 1);
  ASSERT_EQ(PlayMOD(), 1);
  kit_fault_set(kit_fault::stop_module);
  EXPECT_EQ(StopMOD(), 0);
  EXPECT_EQ(modPalying, 1);
  kit_fault_set(kit_fault::free_module);
  EXPECT_EQ(UnLoadMOD(), 0);
  EXPECT_EQ(modLoaded, 1);
  kit_fault_set(kit_fault::none);
  EXPECT_EQ(StopMOD(), 1);
  EXPECT_EQ(UnLoadMOD(), 1);
}

// Headless, the music is rendered in step with the clock: 48000 frames a
// second of dot clock (25175000 dots), 359200 dots a tick, the fraction
// carried, so 1007 ticks hold exactly 689664 frames.
uint64_t rendered = 0;
int smallest = 1 << 30, largest = 0;
void count_frames(const int16_t*, int frames) {
  rendered += static_cast<uint64_t>(frames);
  smallest = std::min(smallest, frames);
  largest = std::max(largest, frames);
}

TEST_F(Music, VirtualTimeRendersTheSamplesOfEachTick) {
  ASSERT_EQ(LoadMOD(fixture_module().c_str()), 1);
  ASSERT_EQ(PlayMOD(), 1);
  rendered = 0;
  host_plug({.sound = count_frames});
  pc_wait_until(10 * 1007 * pc_dots_per_refresh);
  host_plug({});
  EXPECT_EQ(rendered, 10u * 689664u);
  EXPECT_EQ(smallest, 684);
  EXPECT_EQ(largest, 685);
}

std::vector<int16_t> heard;
void keep_samples(const int16_t* samples, int frames) {
  heard.insert(heard.end(), samples, samples + 2 * frames);
}

// A file that is no module may still give a handle (the module is made on
// a thread of its own, and the load does not wait to hear how it went):
// either way what is heard is silence, a tick's frames a tick, and the
// handle, if any, is given back.
TEST_F(Music, AFileThatIsNoModulePlaysSilence) {
  const std::string path = temp_dir() + "/SCEESIK.XM";
  std::ofstream(path) << "Extended Module: but not really";
  LoadMOD(path.c_str());
  PlayMOD();
  heard.clear();
  host_plug({.sound = keep_samples});
  pc_wait_until((pc_tick_index() + 10) * pc_dots_per_refresh);
  host_plug({});
  EXPECT_GE(heard.size(), 2u * 10 * 684);
  EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t v) { return v == 0; }));
  EXPECT_EQ(StopMOD(), 1);
  EXPECT_EQ(UnLoadMOD(), 1);
  EXPECT_EQ(modLoaded, 0);
}

// The music of refreshes 807 to 900 of the show's own module: played from
// the start, or skipped to refresh 806 with the clock started there.
std::vector<int16_t> music_after_806(bool skip) {
  if (skip) pc_clock_start(true, 806);
  EXPECT_EQ(LoadMOD((std::string(KELVAR_SOURCE_DIR) + "/data/SCEESIK.XM").c_str()), 1);
  EXPECT_EQ(PlayMOD(), 1);
  if (skip) soundkit_skip_music(806);
  // Headless music is rendered only while something receives it.
  host_plug({.sound = keep_samples});
  pc_wait_until(806 * pc_dots_per_refresh);
  heard.clear();
  pc_wait_until(900 * pc_dots_per_refresh);
  host_plug({});
  StopMOD();
  UnLoadMOD();
  return heard;
}

TEST_F(Music, SkippingToARefreshGivesTheSamplesPlayingThroughWouldGive) {
  const std::vector<int16_t> through = music_after_806(false);
  const std::vector<int16_t> skipped = music_after_806(true);
  ASSERT_GT(through.size(), 2u * 94 * 684);
  EXPECT_TRUE(std::any_of(through.begin(), through.end(), [](int16_t v) { return v != 0; }));
  EXPECT_EQ(skipped, through);
}

// The live clock: the kit's timer counts refreshes on the show's own thread
// while it sleeps in WaitFrame, and the audio device's thread plays the
// module. After a frame that took several refreshes to draw, the wait ends
// at the first refresh after it began, not at once for one that passed.
TEST(RealTime, TheTimerCountsRefreshesAsTheShowWaitsAndTheDevicePlays) {
  fresh_machine();
  pc_clock_start(false);
  ASSERT_EQ(MIDASstartup(), 1);
  host_plug({.audio = &sdl_audio});
  ASSERT_EQ(MIDASdetectSoundCard(), 1) << "runs with SDL's dummy audio driver";
  ASSERT_EQ(MIDASinit(), 1);
  ASSERT_EQ(SetGRP(), 1);
  ASSERT_EQ(SetSync(refreshRate ? refreshRate : 70086), 1);
  ASSERT_EQ(LoadMOD(fixture_module().c_str()), 1);
  ASSERT_EQ(PlayMOD(), 1);
  const uint32_t start = frameCount;
  for (int i = 0; i < 10; ++i) UpdateScreen();
  EXPECT_GE(frameCount - start, 10u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const uint64_t drawn_until = pc_tick_index();
  WaitFrame();
  EXPECT_GT(pc_tick_index(), drawn_until);
  UnSetGRP();
  EXPECT_EQ(StopMOD(), 1);
  EXPECT_EQ(UnLoadMOD(), 1);
  EXPECT_EQ(MIDASremoveTimerCallbacks(), 1);
  EXPECT_EQ(MIDASclose(), 1);
  fresh_machine();
}

// A host woken between the refreshes (a window at a display faster than
// the show): the waits wake it at each dot it asks for, never before, and
// still return at the refresh they wait for.
constexpr uint64_t wake_dots = 25175000 / 144;  // a display at 144 Hz
uint64_t next_wake = 0;
int wakes = 0, early_wakes = 0;
uint64_t wake_due() { return next_wake; }
void wake() {
  const uint64_t now = pc_now();
  early_wakes += now < next_wake;
  ++wakes;
  next_wake = (now / wake_dots + 1) * wake_dots;
}

TEST(RealTime, AHostIsWokenBetweenTheRefreshesWhereItAsks) {
  fresh_machine();
  pc_clock_start(false);
  ASSERT_EQ(MIDASstartup(), 1);
  host_plug({.wake_due = wake_due, .wake = wake, .audio = &sdl_audio});
  next_wake = wake_dots;
  ASSERT_EQ(MIDASdetectSoundCard(), 1) << "runs with SDL's dummy audio driver";
  ASSERT_EQ(MIDASinit(), 1);
  ASSERT_EQ(SetGRP(), 1);
  ASSERT_EQ(SetSync(refreshRate ? refreshRate : 70086), 1);
  const uint32_t start = frameCount;
  const uint64_t from = pc_now();
  for (int i = 0; i < 30; ++i) UpdateScreen();
  const uint64_t refreshes = (pc_now() - from) / pc_dots_per_refresh;
  EXPECT_GE(frameCount - start, 30u);
  EXPECT_EQ(early_wakes, 0);
  // About 2.05 wakes a refresh, where the waits waited: at least one in
  // each of the 30 (a busy machine or a sanitizer leaves the waits less of
  // each refresh).
  EXPECT_GE(wakes, 30) << refreshes << " refreshes";
  EXPECT_LE(wakes, static_cast<int>((refreshes + 2) * 144 / 70)) << refreshes << " refreshes";
  UnSetGRP();
  EXPECT_EQ(MIDASremoveTimerCallbacks(), 1);
  EXPECT_EQ(MIDASclose(), 1);
  host_plug({});
  fresh_machine();
}

}  // namespace
