#pragma once
// The program: start-up, the show sequence and shutdown.

// 1 after a complete show and a clean shutdown, 0 on failure.
int demo_main(int argc, char** argv);

// The show sequence: music, the picture part, the torus part, the tunnel
// run, then text mode. Always 1.
int eMain(int argc, char** argv);

inline constexpr char demo_banner[] = "\r\nKelvar Demo OS v0.1\r\n\n";
inline constexpr char demo_closing_line[] =
    "Kelvar Demo OS v0.1 - a Kelvar production. Thanks for watching!\r\n\n\n";
