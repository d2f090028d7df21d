#pragma once
// The leak checker of AddressSanitizer builds runs at the very end, when
// SDL has long unloaded the libraries it loaded for a renderer (OpenGL and
// the driver under it). What such a library keeps until the process ends
// is then reported as a leak in an "<unknown module>", which no suppression
// can name. Kept loaded, its frames carry the library's name, and the
// build's suppressions (tests/lsan_suppressions.txt) can list it.

// In AddressSanitizer builds: every library loaded now stays loaded until
// the process ends. Elsewhere: nothing.
void leak_check_keep_libraries();
