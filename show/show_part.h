#pragma once
// The parts a show can start at. The command line names them (--part), so
// they are declared here, where the options are read; the show (show/show.h)
// plays from them.

#include "framework/show_length.h"

enum class show_part { pictures, torus, tunnel };
