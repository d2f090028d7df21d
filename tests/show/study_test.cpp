// Study mode's engine over the whole show on the virtual clock, driven as a
// host drives it from its scan-outs and its idle: every scan-out and every
// tick's sound after a seek, a step, a pause or a change of speed is
// compared with a whole show's at the same refresh (indices and palette;
// the samples), which a show without study mode records.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/scanout.h"
#include "framework/study.h"
#include "framework/vga.h"
#include "show/show.h"
#include "tests/framework/machine.h"

namespace {

const std::string data_dir = std::string(KELVAR_SOURCE_DIR) + "/data";

uint64_t fnv1a(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// What the host does, in order. An action runs at the scan-out numbered
// `at` (counted from 1 over the scan-outs the host is given), or with
// at = 0 at the next call of the host's idle, which a paused clock makes
// over and over: one action a call.
enum class act_kind { seek, pause, step, speed, nothing };
struct act {
  uint64_t at;
  act_kind kind;
  int64_t value = 0;
};

// The child's side.
std::vector<act> script;
size_t next_act = 0;
uint64_t given = 0;

void apply(const act& a) {
  switch (a.kind) {
    case act_kind::seek:
      study_request_seek(static_cast<uint64_t>(a.value));
      break;
    case act_kind::pause:
      study_pause(a.value != 0);
      break;
    case act_kind::step:
      study_step(static_cast<int>(a.value));
      break;
    case act_kind::speed:
      study_set_speed(study_speeds[a.value]);
      break;
    case act_kind::nothing:
      break;
  }
}

void run_due(bool idle) {
  while (next_act < script.size()) {
    const act& a = script[next_act];
    if (a.at == 0 ? !idle : a.at > given) return;
    ++next_act;
    apply(a);
    if (idle) return;
  }
}

void record_scanout(uint64_t tick) {
  uint8_t pixels[vga_bytes], palette[768];
  scanout_indexed(pixels, palette);
  std::printf("@ %llu %llu %llu\n", static_cast<unsigned long long>(tick),
              static_cast<unsigned long long>(fnv1a(pixels, sizeof pixels)),
              static_cast<unsigned long long>(fnv1a(palette, sizeof palette)));
  ++given;
  run_due(false);
}

void record_sound(const int16_t* samples, int frames) {
  bool silent = true;
  for (int i = 0; i < 2 * frames; ++i) silent = silent && samples[i] == 0;
  std::printf("~ %llu %d %llu %d\n", static_cast<unsigned long long>(pc_tick_index()), frames,
              static_cast<unsigned long long>(fnv1a(samples, 4 * static_cast<size_t>(frames))),
              silent ? 1 : 0);
}

void idle() { run_due(true); }

// A scan-out (kind '@': a hash of the indices, one of the palette) or a
// tick's sound ('~': frames, their hash, whether all are 0).
struct rec {
  char kind;
  uint64_t tick;
  uint64_t a, b;
  int silent = 0;
  bool operator==(const rec&) const = default;
};

struct run_result {
  int status = -1;
  std::vector<rec> scans, sounds;
};

run_result run_show(bool study, const std::vector<act>& actions, bool real_time = false) {
  const program_run r = run_child(data_dir, [&] {
    fresh_machine();
    if (real_time) pc_clock_start(false);
    script = actions;
    if (study) study_enable();
    host_plug({.scanout = record_scanout, .idle = idle, .sound = record_sound});
    char name[] = "kelvar";
    char* argv[] = {name, nullptr};
    return demo_main(1, argv);
  });
  run_result out{r.status, {}, {}};
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 2 || (line[0] != '@' && line[0] != '~')) continue;
    std::istringstream f(line.substr(2));
    rec x{line[0], 0, 0, 0};
    f >> x.tick >> x.a >> x.b;
    if (x.kind == '~') f >> x.silent;
    (x.kind == '@' ? out.scans : out.sounds).push_back(x);
  }
  return out;
}

const run_result& whole_show() {
  static const run_result run = run_show(false, {});
  return run;
}

// Every scan-out and every tick's sound equals the whole show's at the
// same tick, and the scan-outs come at exactly these ticks.
void expect_whole_shows(const run_result& run, const std::vector<uint64_t>& ticks) {
  const run_result& whole = whole_show();
  ASSERT_EQ(whole.scans.size(), 2076u);
  ASSERT_EQ(run.scans.size(), ticks.size());
  for (size_t i = 0; i < ticks.size(); ++i) {
    ASSERT_EQ(run.scans[i].tick, ticks[i]) << "scan-out " << i;
    ASSERT_EQ(run.scans[i], whole.scans[ticks[i] - 1]) << "refresh " << ticks[i] - 1;
  }
  for (const rec& s : run.sounds) {
    ASSERT_GE(s.tick, 1u);
    ASSERT_EQ(s, whole.sounds[s.tick - 1]) << "sound of refresh " << s.tick - 1;
  }
}

// Ticks from..to, both included, after `before`.
std::vector<uint64_t> ticks(std::vector<uint64_t> before, uint64_t from, uint64_t to) {
  for (uint64_t t = from; t <= to; ++t) before.push_back(t);
  return before;
}

TEST(Study, WithoutRequestsTheShowIsTheWholeShow) {
  const run_result run = run_show(true, {});
  EXPECT_EQ(run.status, 1);
  expect_whole_shows(run, ticks({}, 1, 2076));
  EXPECT_EQ(run.sounds.size(), 2076u);
}

TEST(Study, ASeekShowsTheWholeShowsRefreshAndPlaysOnFromIt) {
  // Each part, every border, both ends and past the end, backwards and
  // forwards: three scan-outs after each landing, the last one played to
  // the end of the show.
  const std::vector<uint64_t> targets = {1476, 805, 2075, 0,    807,  1475, 1,
                                         1200, 806, 400,  2074, 1477, 1800, 99999};
  std::vector<act> acts;
  std::vector<uint64_t> want = {1, 2, 3};
  for (uint64_t n : targets) {
    acts.push_back({want.size(), act_kind::seek, static_cast<int64_t>(n)});
    const uint64_t r = std::min<uint64_t>(n, 2075);
    for (uint64_t t = r + 1; t <= std::min<uint64_t>(r + 3, 2076); ++t) want.push_back(t);
  }
  acts.push_back({want.size(), act_kind::seek, 2000});
  want = ticks(want, 2001, 2076);
  const run_result run = run_show(true, acts);
  EXPECT_EQ(run.status, 1);
  expect_whole_shows(run, want);
  // The music after every landing is the whole show's from that refresh.
  EXPECT_EQ(run.sounds.size(), want.size());
}

TEST(Study, StepsBackAndForwardShowTheNeighbouringRefreshes) {
  // Paused in each part and across both borders: back, forward, two back,
  // two forward (by a seek: the refresh between is not shown), then on to
  // the end as if never paused.
  for (uint64_t at : {100u, 807u, 1000u, 1477u, 1700u}) {
    const std::vector<act> acts = {
        {at, act_kind::pause, 1}, {0, act_kind::step, -1}, {0, act_kind::step, 1},
        {0, act_kind::step, -1},  {0, act_kind::step, -1}, {0, act_kind::nothing},
        {0, act_kind::step, 2},   {0, act_kind::nothing},  {0, act_kind::pause, 0}};
    SCOPED_TRACE("paused at " + std::to_string(at));
    const run_result run = run_show(true, acts);
    EXPECT_EQ(run.status, 1);
    std::vector<uint64_t> want = ticks({}, 1, at);
    for (uint64_t t : {at - 1, at, at - 1, at - 2, at}) want.push_back(t);
    expect_whole_shows(run, ticks(want, at + 1, 2076));
  }
}

TEST(Study, PausedAndResumedTheShowGoesOnAsIfNeverPaused) {
  const std::vector<act> acts = {{300, act_kind::pause, 1},  {0, act_kind::nothing},
                                 {0, act_kind::nothing},     {0, act_kind::pause, 0},
                                 {1476, act_kind::pause, 1}, {0, act_kind::pause, 0}};
  const run_result run = run_show(true, acts);
  EXPECT_EQ(run.status, 1);
  expect_whole_shows(run, ticks({}, 1, 2076));
  EXPECT_EQ(run.sounds.size(), whole_show().sounds.size());
}

TEST(Study, TheShowEndsOnlyWhenItPlaysPastItsLastRefresh) {
  // Paused on the last refresh, a step forward does nothing; a step back
  // and one forward come back to it; the show then ends when it resumes.
  const std::vector<act> acts = {{5, act_kind::seek, 2075}, {6, act_kind::pause, 1},
                                 {0, act_kind::step, 1},    {0, act_kind::nothing},
                                 {0, act_kind::step, -1},   {0, act_kind::step, 1},
                                 {0, act_kind::step, 1},    {0, act_kind::pause, 0}};
  const run_result run = run_show(true, acts);
  EXPECT_EQ(run.status, 1);
  expect_whole_shows(run, {1, 2, 3, 4, 5, 2076, 2075, 2076});
}

TEST(Study, StepsPastEitherEndStopThere) {
  // Playing, ten seconds back from the fifth refresh land on the first; ten
  // forward from refresh 1801 on the last, and the show ends after it.
  const std::vector<act> acts = {
      {5, act_kind::step, -700}, {8, act_kind::seek, 1800}, {10, act_kind::step, 700}};
  const run_result run = run_show(true, acts);
  EXPECT_EQ(run.status, 1);
  expect_whole_shows(run, {1, 2, 3, 4, 5, 1, 2, 3, 1801, 1802, 2076});
}

TEST(Study, SlowMotionShowsTheSameScanOutsEachForLonger) {
  // The sound a tick brings is the host's time it lasts: at half speed
  // twice the whole show's frames, from the module at half tempo; at twice
  // the speed half as many, silent; at the show's speed the whole show's
  // samples again.
  const std::vector<act> acts = {
      {900, act_kind::speed, 2}, {960, act_kind::speed, 4}, {1000, act_kind::speed, 3}};
  const run_result run = run_show(true, acts);
  EXPECT_EQ(run.status, 1);
  const run_result& whole = whole_show();
  expect_whole_shows({run.status, run.scans, {}}, ticks({}, 1, 2076));
  ASSERT_EQ(run.sounds.size(), whole.sounds.size());
  uint64_t half = 0, fast = 0, slow_frames = 0, whole_frames = 0;
  for (size_t i = 0; i < run.sounds.size(); ++i) {
    const rec& s = run.sounds[i];
    const rec& w = whole.sounds[i];
    ASSERT_EQ(s.tick, w.tick);
    // A change made at a scan-out holds from the sound of that tick on.
    if (s.tick >= 900 && s.tick < 960) {
      ASSERT_EQ(s.a, 2 * w.a) << s.tick;
      half += s.silent ? 0 : 1;
    } else if (s.tick >= 960 && s.tick < 1000) {
      slow_frames += s.a;
      whole_frames += w.a;
      fast += s.silent;
    } else {
      ASSERT_EQ(s, w) << s.tick;
    }
  }
  EXPECT_EQ(half, 60u);
  EXPECT_EQ(fast, 40u);
  // The half frame left over is carried into the next tick.
  EXPECT_EQ(slow_frames, whole_frames / 2);
}

TEST(Study, OnRealTimeSeeksAndStepsLandOnTheWholeShowsScanOuts) {
  // A window's clock: a seek near the end, then paused there steps back,
  // forward twice, a seek back to the tunnel's start and a step, a seek,
  // and on to the end. The show's start on real time shows what a machine
  // that keeps up shows, so only the scan-outs from the first landing on
  // are the whole show's, and the paused ones come at exactly these ticks.
  // Once it plays on, what each scan-out shows depends on whether the
  // machine keeps up (a frame that takes longer than a refresh is shown
  // late, against the colours of its scan-out, as on the hardware), so
  // from there on only the order of the ticks and the end are checked.
  const std::vector<act> acts = {{1, act_kind::seek, 2030}, {2, act_kind::pause, 1},
                                 {0, act_kind::step, -1},   {0, act_kind::step, 1},
                                 {0, act_kind::step, 1},    {0, act_kind::nothing},
                                 {0, act_kind::seek, 1476}, {0, act_kind::step, 1},
                                 {0, act_kind::seek, 2060}, {0, act_kind::pause, 0}};
  const run_result run = run_show(true, acts, true);
  EXPECT_EQ(run.status, 1);
  const run_result& whole = whole_show();
  ASSERT_GE(run.scans.size(), 8u);
  const size_t landings = 7;  // the last is the seek to 2060's
  std::vector<uint64_t> shown;
  for (size_t i = 1; i < run.scans.size(); ++i) {
    const rec& s = run.scans[i];
    ASSERT_GE(s.tick, 1u);
    if (shown.size() < landings) {
      ASSERT_EQ(s, whole.scans[s.tick - 1]) << "refresh " << s.tick - 1;
    } else {
      ASSERT_GT(s.tick, shown.back()) << "refresh " << s.tick - 1;
    }
    shown.push_back(s.tick);
  }
  EXPECT_EQ(std::vector<uint64_t>(shown.begin(), shown.begin() + landings),
            (std::vector<uint64_t>{2031, 2030, 2031, 2032, 1477, 1478, 2061}));
  // A machine that falls behind ends the tunnel a refresh or two late.
  EXPECT_GE(shown.back(), 2076u);
  EXPECT_LE(shown.back(), 2076u + 35);
}

TEST(Study, OnRealTimeStepsBackOverAPartsBorderLandOnThePartsLastRefresh) {
  // Paused on each later part's first refresh, a step back replays the
  // part before to its very last refresh, and a step forward crosses again.
  const std::vector<act> acts = {{1, act_kind::seek, 806}, {2, act_kind::pause, 1},
                                 {0, act_kind::step, -1},  {0, act_kind::step, 1},
                                 {0, act_kind::nothing},   {0, act_kind::seek, 1476},
                                 {0, act_kind::step, -1},  {0, act_kind::step, 1},
                                 {0, act_kind::nothing},   {0, act_kind::seek, 2060},
                                 {0, act_kind::pause, 0}};
  const run_result run = run_show(true, acts, true);
  EXPECT_EQ(run.status, 1);
  const run_result& whole = whole_show();
  ASSERT_GE(run.scans.size(), 8u);
  std::vector<uint64_t> landed;
  for (size_t i = 1; i < 8; ++i) {
    ASSERT_EQ(run.scans[i], whole.scans[run.scans[i].tick - 1]) << "scan-out " << i;
    landed.push_back(run.scans[i].tick);
  }
  EXPECT_EQ(landed, (std::vector<uint64_t>{807, 806, 807, 1477, 1476, 1477, 2061}));
}

TEST(Study, PartStartsForTheKeys) {
  struct target {
    uint64_t r, start, next, previous;
  };
  for (const target& t : {target{0, 0, 806, 0}, target{805, 0, 806, 0}, target{806, 806, 1476, 0},
                          target{807, 806, 1476, 806}, target{1476, 1476, 2075, 806},
                          target{2075, 1476, 2075, 1476}}) {
    EXPECT_EQ(study_part_start(t.r), t.start) << t.r;
    EXPECT_EQ(study_next_part(t.r), t.next) << t.r;
    EXPECT_EQ(study_previous_part(t.r), t.previous) << t.r;
  }
  EXPECT_EQ(study_last_refresh(), 2075u);
}

}  // namespace
