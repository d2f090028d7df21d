#include "tools/music/score.h"

#include <algorithm>
#include <array>

#include "tools/music/instruments.h"

// A minor at 125 BPM, speed 6: a row is a sixteenth note of 0.12 s and a bar
// of 16 rows lasts 1.92 s. The sections fall on the show's cuts (the torus
// part at 11.50 s, the tunnel at 21.06 s) and the tune ends with the show
// (29.62 s):
//   intro   bars 0-5    0.00-11.52 s  pads, then arpeggio, bass and hats
//   build   bars 6-10  11.52-21.12 s  four-to-the-floor, offbeat bass, lead
//                                      in long notes, a riser into the drop
//   drive   bars 11-13 21.12-26.88 s  everything, the lead's hook with echo
//   fill    half bar   26.88-27.84 s  snare and toms on the dominant
//   ending  two bars   27.84-31.68 s  the A minor chord struck once and let
//                                      ring; every voice has died away by
//                                      29.5 s, so the show ends in silence,
//                                      and a window whose sound runs a little
//                                      ahead of its pictures still hears
//                                      silence, not the song starting again
namespace {

enum Channel : int {
  ch_kick,
  ch_snare,
  ch_hat,
  ch_perc,
  ch_bass,
  ch_arp,
  ch_arp_echo,
  ch_pad1,
  ch_pad2,
  ch_pad3,
  ch_lead,
  ch_lead_echo,
};

enum Section { intro, build, drive, fill, ending };

enum Pitch : int { C = 0, Cs, D, Ds, E, F, Fs, G, Gs, A, As, B };
constexpr uint8_t n(Pitch p, int octave) { return xm_note(octave, p); }

struct Chord {
  uint8_t bass;
  std::array<uint8_t, 3> pad;
  std::array<uint8_t, 4> arp;
};

const Chord Am{n(A, 1), {n(A, 3), n(C, 4), n(E, 4)}, {n(A, 4), n(C, 5), n(E, 5), n(A, 5)}};
const Chord Fmaj{n(F, 1), {n(A, 3), n(C, 4), n(F, 4)}, {n(A, 4), n(C, 5), n(F, 5), n(A, 5)}};
const Chord Cmaj{n(C, 2), {n(G, 3), n(C, 4), n(E, 4)}, {n(G, 4), n(C, 5), n(E, 5), n(G, 5)}};
const Chord Gmaj{n(G, 1), {n(G, 3), n(B, 3), n(D, 4)}, {n(G, 4), n(B, 4), n(D, 5), n(G, 5)}};
const Chord Dm{n(D, 2), {n(A, 3), n(D, 4), n(F, 4)}, {n(A, 4), n(D, 5), n(F, 5), n(A, 5)}};
const Chord Emaj{n(E, 2), {n(Gs, 3), n(B, 3), n(E, 4)}, {n(Gs, 4), n(B, 4), n(E, 5), n(Gs, 5)}};

struct Bar {
  Section section;
  const Chord* chord;
  int rows;
};

const std::vector<Bar>& bars() {
  static const std::vector<Bar> all = {
      {intro, &Am, 16},   {intro, &Fmaj, 16}, {intro, &Cmaj, 16}, {intro, &Gmaj, 16},
      {intro, &Dm, 16},   {intro, &Emaj, 16}, {build, &Am, 16},   {build, &Fmaj, 16},
      {build, &Cmaj, 16}, {build, &Gmaj, 16}, {build, &Emaj, 16}, {drive, &Am, 16},
      {drive, &Fmaj, 16}, {drive, &Cmaj, 16}, {fill, &Emaj, 8},   {ending, &Am, 32},
  };
  return all;
}

// A melodic line: note starts with their lengths in rows, in song rows.
struct LineNote {
  int row;
  uint8_t note;
  int length;
  int volume;
};
using Line = std::vector<LineNote>;

struct Phrase {
  int row;
  uint8_t note;
  int length;
};

XmCell& at(Score& s, int row, int channel) {
  return s.cells.at(static_cast<size_t>(row) * score_channels + static_cast<size_t>(channel));
}

void hit(Score& s, int channel, int row, uint8_t instrument, int volume, uint8_t note = n(C, 4)) {
  if (row < 0 || row >= s.rows) return;
  at(s, row, channel) = XmCell{note, instrument, xm_volume(volume), 0, 0};
}

// Writes a line on a channel; a note that is not followed at once by the
// next one is released with a key-off so that its envelope fades out.
void write_line(Score& s, int channel, uint8_t instrument, const Line& line, int panning) {
  for (size_t i = 0; i < line.size(); ++i) {
    const LineNote& ln = line[i];
    if (ln.row < 0 || ln.row >= s.rows) continue;
    XmCell& c = at(s, ln.row, channel);
    c = XmCell{ln.note, instrument, xm_volume(ln.volume), 0, 0};
    if (panning >= 0) {
      c.effect = 0x08;
      c.param = static_cast<uint8_t>(panning);
    }
    const int end = ln.row + ln.length;
    const bool next_starts = i + 1 < line.size() && line[i + 1].row <= end;
    if (!next_starts && end < s.rows && at(s, end, channel).note == xm_no_note)
      at(s, end, channel).note = xm_key_off;
  }
}

// The same line later and softer, for a tracker-style echo on its own channel.
Line echo(const Line& line, int delay, int percent) {
  Line out;
  for (const LineNote& ln : line)
    out.push_back({ln.row + delay, ln.note, ln.length, ln.volume * percent / 100});
  return out;
}

void add_phrase(Line& line, int start, const std::vector<Phrase>& phrase, int volume) {
  for (const Phrase& p : phrase) line.push_back({start + p.row, p.note, p.length, volume});
}

// The lead's hook, one bar for each chord of A minor, F, C.
const std::vector<Phrase> hook_am = {{0, n(A, 4), 3}, {3, n(C, 5), 3},  {6, n(E, 5), 2},
                                     {8, n(D, 5), 2}, {10, n(C, 5), 2}, {12, n(B, 4), 2},
                                     {14, n(C, 5), 2}};
const std::vector<Phrase> hook_f = {{0, n(A, 4), 3}, {3, n(C, 5), 3},  {6, n(F, 5), 2},
                                    {8, n(E, 5), 2}, {10, n(C, 5), 2}, {12, n(A, 4), 4}};
const std::vector<Phrase> hook_c = {{0, n(G, 4), 3}, {3, n(C, 5), 3},  {6, n(E, 5), 2},
                                    {8, n(D, 5), 2}, {10, n(C, 5), 2}, {12, n(D, 5), 2},
                                    {14, n(E, 5), 2}};

Line lead_line(const std::vector<int>& starts) {
  Line line;
  auto bar = [&](int b) { return starts[static_cast<size_t>(b)]; };
  // The build states the hook's outline in long notes.
  add_phrase(line, bar(6), {{0, n(A, 4), 6}, {6, n(C, 5), 6}, {12, n(E, 5), 4}}, 38);
  add_phrase(line, bar(7), {{0, n(F, 5), 12}, {12, n(E, 5), 4}}, 38);
  add_phrase(line, bar(8), {{0, n(E, 5), 6}, {6, n(D, 5), 6}, {12, n(C, 5), 4}}, 40);
  add_phrase(line, bar(9), {{0, n(D, 5), 12}, {12, n(B, 4), 4}}, 42);
  add_phrase(line, bar(10), {{0, n(Gs, 4), 8}, {8, n(B, 4), 8}}, 44);
  // The drive plays the hook.
  add_phrase(line, bar(11), hook_am, 56);
  add_phrase(line, bar(12), hook_f, 56);
  add_phrase(line, bar(13), hook_c, 56);
  // The fill runs down the dominant to the leading tone, which resolves
  // onto the last chord's root.
  add_phrase(line, bar(14), {{0, n(E, 5), 2}, {2, n(D, 5), 2}, {4, n(B, 4), 2}, {6, n(Gs, 4), 2}},
             52);
  add_phrase(line, bar(15), {{0, n(A, 4), 8}}, 56);
  return line;
}

// Arpeggio volume for a bar; 0 leaves it out.
int arp_volume(size_t b, Section s) {
  switch (s) {
    case intro:
      return b < 2 ? 0 : 14 + 4 * static_cast<int>(b);
    case build:
      return 32;
    case drive:
    case fill:
      return 36;
    case ending:
      return 40;
  }
  return 0;
}

Line arp_line(const std::vector<int>& starts) {
  static constexpr int order[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 1, 2, 3};
  Line line;
  for (size_t b = 0; b < bars().size(); ++b) {
    const Bar& bar = bars()[b];
    const int v = arp_volume(b, bar.section);
    if (v == 0) continue;
    if (bar.section == ending) {
      // The last chord strummed upwards once, its top note held a little.
      for (int r = 0; r < 4; ++r)
        line.push_back({starts[b] + r, bar.chord->arp[static_cast<size_t>(r)], r < 3 ? 1 : 4, v});
      continue;
    }
    for (int r = 0; r < bar.rows; ++r) {
      const int accent = r % 4 == 0 ? 6 : 0;
      line.push_back({starts[b] + r, bar.chord->arp[order[r]], 1, v + accent});
    }
  }
  return line;
}

Line bass_line(const std::vector<int>& starts) {
  Line line;
  for (size_t b = 0; b < bars().size(); ++b) {
    const Bar& bar = bars()[b];
    const int at0 = starts[b];
    const uint8_t root = bar.chord->bass;
    const uint8_t high = static_cast<uint8_t>(root + 12);
    if (bar.section == intro && b >= 4) {
      line.push_back({at0, root, 14, 44});
    } else if (bar.section == fill) {
      line.push_back({at0, root, 6, 50});
    } else if (bar.section == ending) {
      line.push_back({at0, root, 10, 54});
    } else if (bar.section == drive) {
      for (int r = 0; r < bar.rows; r += 2)
        line.push_back({at0 + r, r % 4 ? high : root, 2, r % 4 ? 42 : 50});
    } else if (bar.section == build) {
      for (int r = 2; r < bar.rows; r += 4) line.push_back({at0 + r, r == 14 ? high : root, 2, 48});
    }
  }
  return line;
}

void pads(Score& s, const std::vector<int>& starts) {
  static constexpr int channel[3] = {ch_pad1, ch_pad2, ch_pad3};
  static constexpr int panning[3] = {48, 128, 208};
  for (size_t b = 0; b < bars().size(); ++b) {
    const Bar& bar = bars()[b];
    // The intro's pads swell in; later they make room for the lead.
    const int v = bar.section == intro    ? std::min(30 + 4 * static_cast<int>(b), 40)
                  : bar.section == ending ? 32
                  : bar.section == build  ? 28
                                          : 24;
    // A section opens with a fresh attack; within it, and into the fill and
    // the last chord, the voices glide to the next chord at once (tone
    // portamento at full speed) and hold on, so the pad neither restarts nor
    // clicks at bar lines.
    const bool opens = (bar.section == intro || bar.section == build || bar.section == drive) &&
                       (b == 0 || bars()[b - 1].section != bar.section);
    for (int k = 0; k < 3; ++k) {
      XmCell& c = at(s, starts[b], channel[k]);
      const uint8_t note = bar.chord->pad[static_cast<size_t>(k)];
      if (opens)
        c = XmCell{note, pad, xm_volume(v), 0x08, static_cast<uint8_t>(panning[k])};
      else
        c = XmCell{note, 0, 0xFF, 0x0C, static_cast<uint8_t>(v)};
      // The last chord's pad is the longest voice: released at 28.56 s, it
      // has faded out by 29.5 s.
      if (bar.section == ending) at(s, starts[b] + 6, channel[k]).note = xm_key_off;
    }
  }
}

void drums(Score& s, const std::vector<int>& starts) {
  for (size_t b = 0; b < bars().size(); ++b) {
    const Bar& bar = bars()[b];
    const int r0 = starts[b];
    const bool odd_bar = b % 2 == 1;
    switch (bar.section) {
      case intro:
        if (b >= 4)
          for (int r = 2; r < 16; r += 4)
            hit(s, ch_hat, r0 + r, closed_hat, 18 + 4 * static_cast<int>(b - 4));
        if (b == 5) {
          for (int r = 0; r < 16; r += 4) hit(s, ch_kick, r0 + r, kick, 40);
          for (int r = 8; r < 16; ++r) hit(s, ch_snare, r0 + r, snare, 16 + 4 * (r - 8));
        }
        break;
      case build:
        if (b == 6) hit(s, ch_perc, r0, crash, 48);
        if (b == 10) hit(s, ch_perc, r0, riser, 40);
        for (int r = 0; r < 16; r += 4) hit(s, ch_kick, r0 + r, kick, 60);
        hit(s, ch_snare, r0 + 4, snare, 58);
        if (b < 10) {
          hit(s, ch_snare, r0 + 12, snare, 58);
        } else {
          for (int r = 8; r < 16; ++r) hit(s, ch_snare, r0 + r, snare, 28 + 4 * (r - 8));
        }
        for (int r = 0; r < 16; ++r) hit(s, ch_hat, r0 + r, closed_hat, r % 4 == 2 ? 36 : 18);
        break;
      case drive:
        if (b == 11) hit(s, ch_perc, r0, crash, 52);
        for (int r = 0; r < 16; r += 4) hit(s, ch_kick, r0 + r, kick, 62);
        if (odd_bar) hit(s, ch_kick, r0 + 14, kick, 40);
        hit(s, ch_snare, r0 + 4, snare, 62);
        hit(s, ch_snare, r0 + 12, snare, 62);
        if (odd_bar) hit(s, ch_snare, r0 + 15, snare, 20);
        for (int r = 0; r < 16; ++r) {
          if (r % 4 == 2)
            hit(s, ch_hat, r0 + r, open_hat, 30);
          else
            hit(s, ch_hat, r0 + r, closed_hat, r % 2 ? 18 : 26);
        }
        break;
      case fill:
        hit(s, ch_kick, r0, kick, 62);
        hit(s, ch_kick, r0 + 4, kick, 56);
        for (int r = 0; r < 4; ++r) hit(s, ch_snare, r0 + r, snare, 40 + 4 * r);
        hit(s, ch_perc, r0 + 4, tom, 52, n(E, 4));
        hit(s, ch_perc, r0 + 5, tom, 52, n(C, 4));
        hit(s, ch_perc, r0 + 6, tom, 54, n(A, 3));
        hit(s, ch_perc, r0 + 7, tom, 56, n(F, 3));
        break;
      case ending:
        hit(s, ch_kick, r0, kick, 62);
        hit(s, ch_perc, r0, crash, 56);
        break;
    }
  }
}

}  // namespace

Score compose_score() {
  Score s;
  std::vector<int> starts;
  for (const Bar& b : bars()) {
    starts.push_back(s.rows);
    s.segments.push_back({s.rows, b.rows});
    s.rows += b.rows;
  }
  s.cells.assign(static_cast<size_t>(s.rows) * score_channels, XmCell{});

  drums(s, starts);
  pads(s, starts);
  write_line(s, ch_bass, bass, bass_line(starts), -1);
  const Line arps = arp_line(starts);
  write_line(s, ch_arp, arp, arps, -1);
  write_line(s, ch_arp_echo, arp, echo(arps, 3, 50), 196);
  const Line lead_notes = lead_line(starts);
  write_line(s, ch_lead, lead, lead_notes, 112);
  write_line(s, ch_lead_echo, lead, echo(lead_notes, 3, 42), 200);
  return s;
}
