#pragma once
// Study mode: pause, steps, seeks and slow motion over the show, exact to
// the refresh because the show is a function of the refresh number.
//
// Refreshes are numbered from 0 here: refresh r is on screen from tick r
// to tick r + 1 and is the scan-out taken at tick r + 1. The show's last
// refresh is study_last_refresh(). A person sees and types them numbered
// as the frame dumps, --from and --to count scan-outs, from 1 to 2076:
// study_number() and study_numbered() convert, and only at that edge.
//
// A seek to refresh N replays the show unseen on the virtual clock from the
// start of the part that holds N: no scan-out reaches the host and no
// sound is delivered until the scan-out of N, which the host then gets with
// the music from N's first sample, and the show goes on from there on the
// host's own clock. The replay leaves the show's call stack by throwing
// study_seek from the clock's waits; the show sequence catches it and
// enters the part again.
//
// A host drives it from its own callbacks on the show's thread: a window
// from its idle (its event handling), the browser's page from its
// scan-out. Requests take effect at the show's next wait; a newer request
// replaces an older one (a held key coalesces, nothing queues).

#include <cstdint>

// The number a person sees for refresh r: its scan-out's, r + 1.
inline uint64_t study_number(uint64_t r) { return r + 1; }
// The refresh a person means by number n; 0 (below the first) is the
// first. A seek past the last stops at the last (study_request_seek).
inline uint64_t study_numbered(uint64_t n) { return n > 0 ? n - 1 : 0; }

// Thrown from the clock's waits when a seek is due; only the show sequence
// catches it.
struct study_seek {};
// Thrown from the clock's wait for the tick after a range's last (see
// study_play_range); only the show sequence catches it, as the show's end.
struct study_range_end {};

// Turns study mode on; call before the show starts. The music then plays
// from one rendering of the whole show made when it starts, so that it can
// go to any refresh to the sample.
void study_enable();
bool study_enabled();

inline constexpr int study_speed_count = 5;
// The slow-motion rates, num / den: 1/8, 1/4, 1/2, 1 and 2.
struct study_speed {
  int num = 1, den = 1;
  bool operator==(const study_speed&) const = default;
};
inline constexpr study_speed study_speeds[study_speed_count] = {
    {1, 8}, {1, 4}, {1, 2}, {1, 1}, {2, 1}};

// What a readout shows: the refresh last handed to the host, its part and
// that part's own counter (as the frame dump names them), paused or
// playing, and the speed.
struct study_status {
  uint64_t refresh = 0;
  const char* part = "text";
  uint32_t step = 0;
  bool paused = false;
  study_speed speed;
};
study_status study_state();

uint64_t study_last_refresh();
// The first refresh of the part that holds refresh r.
uint64_t study_part_start(uint64_t r);
// Page Down: the next part's first refresh (the last refresh from the
// tunnel). Page Up: this part's first refresh, or the previous part's when
// r is this part's first.
uint64_t study_next_part(uint64_t r);
uint64_t study_previous_part(uint64_t r);

// Where the viewer is going: a pending seek's or step's refresh, else the
// one on screen. Keys that go from where the show is (a part's start) go
// from here, so that keys pressed faster than the show lands add up.
uint64_t study_heading();
// Goes to refresh r (past either end: to that end), paused or playing as
// before.
void study_request_seek(uint64_t r);
// Stops or starts the clock; the music pauses and resumes where it was.
void study_pause(bool paused);
// Paused: n = 1 runs one refresh on and stops again (nothing past the last
// refresh); n > 1 goes there by a seek, so that the refreshes between are
// not all drawn and shown; n < 0 goes back n refreshes by a seek. Playing:
// a seek by n.
void study_step(int n);
// One of study_speeds. Below 1 the music plays at that tempo with its
// pitch kept; above 1 it is silent.
void study_set_speed(study_speed s);

// A run of one stretch of the show (a capture's or a dump's --from and
// --to), on the virtual clock started at the part that holds `first`: the
// show replays unseen to tick `first`, as for a seek, so that its scan-out
// is the first the host is given, and ends after tick `last` (0: at its own
// end); nothing after it is shown or heard. Call before the show starts;
// it needs no study mode.
void study_play_range(uint64_t first, uint64_t last);
// The tick before the first scan-out the host is given: the clock's reading
// now, or where a range starts. A capture's times count from there.
uint64_t study_tick_before_shown();

// The clock's side (framework/pcclock.cpp) and the sound kit's.
// Whether the show replays unseen up to its target at tick `tick`.
bool study_unseen(uint64_t tick);
// The tick whose scan-out a replay goes to; 0 when none runs.
uint64_t study_replay_target();
// Before the clock moves: holds a paused clock (calling the host's idle,
// which under virtual time must give the time away itself) and throws
// study_seek when a seek is due.
void study_hold();
// Real time: a step while paused sets the stopped clock at the next tick.
// Only a wait that the show makes for that tick calls it, after the show
// has drawn the frame the tick shows; true when it did.
bool study_release_step();
// A scan-out the host was given.
void study_shown(uint64_t tick);
// The music's rate as the host hears it.
study_speed study_music_speed();

// The show sequence's side (show/show.cpp). Where the replay of the
// pending seek starts; it begins with this call.
uint64_t study_begin_replay();
// After the show's last refresh: holds while paused, and throws study_seek
// when a seek is due, so the show ends only when it plays past its end.
void study_hold_at_end();

// For the parts: whether a frame drawn now, first shown at scan-out
// `shown_at` (a tick; 0 for never), can be left undrawn because a replay
// runs past it unseen. Only parts whose frames carry nothing to the next
// frame ask.
bool study_skips_frame(uint64_t shown_at);
