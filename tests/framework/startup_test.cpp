#include <gtest/gtest.h>

#include <string>

#include "framework/demo.h"
#include "show/show.h"
#include "tests/framework/machine.h"

namespace {

const std::string banner = "\r\nKelvar Demo OS v0.1\r\n\n";

TEST(Startup, ACompleteRunPrintsBannerAndClosingLineAndEndsWith1) {
  const program_run r = run_demo_main({}, kit_fault::none, temp_dir());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, banner + demo_closing_line);
  EXPECT_EQ(std::string(demo_closing_line).substr(std::string(demo_closing_line).size() - 4),
            "\r\n\n\n");
  // No module in that directory: one line naming it, and the show goes on.
  EXPECT_NE(r.err.find("SCEESIK.XM"), std::string::npos);
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
}

TEST(Startup, EachFailurePrintsItsMessageAndEndsWith0) {
  struct {
    kit_fault fault;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {kit_fault::refresh_rate, {}, "Unable to sync...\r\n Run it under DOS 6.22.\r\n"},
      // No card found: the set-up runs, and without a terminal it is cancelled.
      {kit_fault::detect, {}, "Error config soundcard...\r\n"},
      // "/SC" asks for the set-up even though a card would be found.
      {kit_fault::none, {"/SC"}, "Error config soundcard...\r\n"},
      {kit_fault::init, {}, "Error init soundcard...\r\n"},
      {kit_fault::timer, {}, "Error init sync value...\r\n"},
      {kit_fault::screen_alloc, {}, "Not enough memory for the screen buffer...\r\n"},
      // Shutdown steps fail silently.
      {kit_fault::remove_timer, {}, ""},
      {kit_fault::close, {}, ""},
  };
  for (const auto& c : cases) {
    const program_run r = run_demo_main(c.args, c.fault, temp_dir());
    EXPECT_EQ(r.status, 0) << c.message;
    EXPECT_EQ(r.out, banner + c.message);
  }
}

TEST(Startup, OnlyAnExactUpperCaseSwitchAsksForTheSetUp) {
  for (const char* arg : {"/sc", "/SC2", "SC", "-SC"}) {
    const program_run r = run_demo_main({arg}, kit_fault::none, temp_dir());
    EXPECT_EQ(r.status, 1) << arg;
  }
}

}  // namespace
