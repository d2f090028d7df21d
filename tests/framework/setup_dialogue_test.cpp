#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "framework/demo.h"
#include "show/show.h"
#include "tests/framework/machine.h"

namespace {

struct dialogue {
  int status = -1;
  std::string screen;  // everything the program wrote to its terminal
};

// Runs the program with "/SC" on a pseudo-terminal and answers the sound
// set-up's question with `answer` once it is asked.
dialogue answer_setup(const std::string& answer) {
  const std::string dir = temp_dir();
  int master = -1;
  std::fflush(stdout);
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(99);
    fresh_machine();
    char* argv[] = {const_cast<char*>("kelvar"), const_cast<char*>("/SC"), nullptr};
    const int status = demo_main(2, argv);
    std::fflush(stdout);
    _exit(status);
  }
  dialogue d;
  bool answered = false;
  char buf[512];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    d.screen.append(buf, static_cast<size_t>(n));
    if (!answered && d.screen.find("q to cancel): ") != std::string::npos) {
      answered = true;
      const std::string line = answer + "\n";
      if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    }
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  close(master);
  if (WIFEXITED(wstatus)) d.status = WEXITSTATUS(wstatus);
  return d;
}

TEST(SoundSetUp, ChoosingAnOutputRunsTheShow) {
  for (const char* answer : {"1", "", "2"}) {
    const dialogue d = answer_setup(answer);
    EXPECT_EQ(d.status, 1) << "answer '" << answer << "'";
    EXPECT_NE(d.screen.find("No sound"), std::string::npos);
    EXPECT_NE(d.screen.find("Thanks for watching"), std::string::npos);
  }
}

TEST(SoundSetUp, CancellingEndsWithTheConfigMessage) {
  const dialogue d = answer_setup("q");
  EXPECT_EQ(d.status, 0);
  EXPECT_NE(d.screen.find("Error config soundcard..."), std::string::npos);
}

TEST(SoundSetUp, AnAnswerThatIsNoOutputIsAskedAgain) {
  // "9" is no output, and an answer longer than any is refused whole (its
  // last character is a valid choice): the question comes again, and "q"
  // then cancels.
  for (const std::string& wrong : {std::string("9"), std::string(65, 'A') + "2"}) {
    const dialogue d = answer_setup(wrong + "\nq");
    EXPECT_EQ(d.status, 0) << wrong;
    size_t asked = 0;
    for (size_t at = d.screen.find("q to cancel"); at != std::string::npos;
         at = d.screen.find("q to cancel", at + 1))
      ++asked;
    EXPECT_EQ(asked, 2u) << wrong;
  }
}

}  // namespace
