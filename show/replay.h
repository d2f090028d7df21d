#pragma once
// Study mode's seeks on the show's side: the machine put back as the show
// finds it at the start of a part, for a replay of that part
// (framework/study.h).

#include "show/show_part.h"

// Begins the replay of the pending seek: the part it starts at in *part,
// the display, the colour table and the keyboard as a show started at that
// part finds them, and the virtual clock at the part's first tick. 0 when
// the screen buffer cannot be had.
int replay_part(show_part* part);
