#pragma once
// Study mode on the page (framework/study.h): the viewer's keys, taps and
// seek bar arrive from the page as commands, which this applies to the
// study; the page's readout learns the study's mode from here.

#include <cstdint>

// Turns study mode on before the show starts; with paused_at >= 0 the show
// opens paused on the refresh a person numbers so (a link that keeps the
// moment; study_numbered: 0 is the first, past the end the last).
void web_study_start(int64_t paused_at);
// Takes the commands the page has gathered since the last call and applies
// them, in order; the page hears the mode (paused, speed) when it changed.
void web_study_take_commands();
