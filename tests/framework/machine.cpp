#include "tests/framework/machine.h"

#include <unistd.h>

#include <cstdlib>

#include "framework/demo.h"
#include "framework/host.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/soundkit.h"
#include "framework/vga.h"
#include "show/show.h"

void fresh_machine() {
  pc_clock_start(true);
  host_plug({});
  vga_reset();
  key_reset();
  kit_fault_set(kit_fault::none);
  // A timer a test left set fires into no show of the next.
  MIDASremoveTimerCallbacks();
  frameCount = 0;
}

void start_show_machine() {
  fresh_machine();
  MIDASstartup();
  MIDASdetectSoundCard();
  MIDASinit();
  SetGRP();
  SetSync(70086);
}

void tear_down_show() {
  MIDASclose();
  UnSetGRP();
  fresh_machine();
}

program_run run_demo_main(const std::vector<std::string>& args, kit_fault fault,
                          const std::string& dir) {
  return run_child(dir, [&] {
    fresh_machine();
    kit_fault_set(fault);
    std::vector<char*> argv{const_cast<char*>("kelvar")};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return demo_main(static_cast<int>(argv.size()) - 1, argv.data());
  });
}

program_run run_kelvar(const std::vector<std::string>& args, const std::string& dir) {
  return run_child(dir, [&] {
    // Tests never get a window, whatever the session they run in has.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // A program that hangs is ended (the alarm outlives exec) and reads as
    // no exit status at all, instead of holding up the test run.
    alarm(300);
    std::vector<char*> argv{const_cast<char*>(KELVAR_PROGRAM)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KELVAR_PROGRAM, argv.data());
    return 98;
  });
}
