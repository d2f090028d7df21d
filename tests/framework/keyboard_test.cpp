#include <gtest/gtest.h>

#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "tests/framework/machine.h"

namespace {

TEST(Keyboard, KeyPollLeavesTheKeyForTheNextReader) {
  fresh_machine();
  EXPECT_EQ(kbhit(), 0);
  key_press('x');
  EXPECT_NE(kbhit(), 0);
  EXPECT_NE(kbhit(), 0);
  EXPECT_EQ(getch(), 'x');
  EXPECT_EQ(kbhit(), 0);
  EXPECT_EQ(getch(), 0);
}

TEST(Keyboard, AScriptedPressArrivesAtItsTickBehindTheKeysBeforeIt) {
  fresh_machine();
  key_press_at_tick('b', 3);
  key_press('a');
  pc_wait_until(3 * pc_dots_per_refresh - 1);
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(kbhit(), 0);
  pc_wait_until(3 * pc_dots_per_refresh);
  EXPECT_EQ(getch(), 'b');
}

}  // namespace
