#pragma once
// The summary the frame benchmarks end with: each frame's min/median/max
// over the repetitions, its median against the 64000-byte copy's median
// measured in the same run (BM_Memcpy64000), and its share of a 70.086 Hz
// refresh period, with the budget it aims at.

#include <vector>

struct frame_benchmark {
  const char* name;       // the benchmark's function name, BM_...
  const char* label;      // how the summary names it
  double budget_percent;  // of a refresh period; 0: none stated
};

// Runs the benchmarks the command line selects, then prints the summary
// for the copy and each of frames that ran. What main returns.
int run_against_memcpy(int argc, char** argv, const std::vector<frame_benchmark>& frames);
