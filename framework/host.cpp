#include "framework/host.h"

#include "framework/quit.h"

namespace {

pc_host plugged;
bool closes_at_quit = false;

void close_plugged() {
  if (plugged.audio) plugged.audio->close();
  if (plugged.close) plugged.close();
}

}  // namespace

void host_plug(const pc_host& host) {
  plugged = host;
  if (!closes_at_quit) quit_register(close_plugged);
  closes_at_quit = true;
}

const pc_host& host_plugged() { return plugged; }
