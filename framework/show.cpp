/*
 * Starts the music, then builds the tunnel's tables before running it.
 */
#include "framework/demo.h"
#include "tunnel/tunnel.h"

int eMain(int, char**) {
  LoadMOD("SCEESIK.XM");
  PlayMOD();
  float Ft = 0.0f;
  MakeTunnelTables();
  RunTunnel(Ft);
  UnSetGRP();
  return 1;
}
