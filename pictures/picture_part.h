#pragma once
// The picture part: a glow over the first picture, then four still pictures.

// Runs the whole picture part; returns 0.
int Qmain();
