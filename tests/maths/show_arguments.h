// The arguments the show passes to its sines and cosines, formed as the
// engine and the torus part form them.
#pragma once

#include <vector>

struct argument_family {
  const char* name;
  std::vector<double> arguments;
  // The show keeps these results only as floats (the rotation matrices),
  // so a last-bit change in the double can be told apart from one that
  // reaches the frames.
  bool kept_as_float;
};

std::vector<argument_family> show_arguments();
