#pragma once
// How the window shows the picture: through SDL's renderer (the GPU scales
// it) or by the program's own scaler into the window's surface.

enum class renderer_choice {
  automatic,  // the GPU when SDL has an accelerated renderer, else the CPU
  gpu,        // SDL's renderer, whichever it has (software ones too)
  cpu,        // the program's own scaler
};
