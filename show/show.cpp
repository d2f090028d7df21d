#include "show/show.h"

#include "framework/demo.h"
#include "pictures/picture_part.h"
#include "torus/orbix.h"
#include "tunnel/tunnel.h"

int eMain(int, char**) {
  LoadMOD("SCEESIK.XM");
  PlayMOD();
  float Ft = 0.0f;
  Qmain();
  orbix_main();
  MakeTunnelTables();
  RunTunnel(Ft);
  UnSetGRP();
  return 1;
}
