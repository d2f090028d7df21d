// Sine and cosine of the project's own, the same bits on every platform.
//
// The show truncates sines and cosines into pixel positions and table
// entries, so the last bit of one can move a pixel, and C libraries differ
// in the last bits of std::sin and std::cos (emscripten's from glibc's, for
// one). These are correctly rounded instead: the double nearest the exact
// value, which has only one answer. Before their one rounding they are
// within about 2^-101 of the exact value (2^-103.7 at worst in testing), so
// a result could be off only where the exact value lies that close to the
// midpoint between two doubles; none of the show's arguments does, and the
// tests hold every one of them against glibc's and a 113-bit reference.
//
// For every finite double; infinities and NaN give NaN, as std::sin and
// std::cos do, and trig_sin keeps the sign of a zero.
#pragma once

double trig_sin(double x);
double trig_cos(double x);
