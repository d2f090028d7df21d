// The program ends in one place: quit() in framework/quit.cpp runs the
// registered shutdown steps and exits. A stray exit() elsewhere would skip
// those steps (a capture's file left behind, the music still playing while
// the window closes), and an atexit() handler would never run at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/tree/exit_calls.h"

namespace {

namespace fs = std::filesystem;

const std::string the_way_out = "framework/quit.cpp";

// The program's own folders: those whose CMakeLists.txt makes a folder's
// library (kelvar_library). tests/ and fuzz/ are not among them, as a
// forked test child must leave with _exit and not run its parent's steps.
std::vector<fs::path> program_folders(const fs::path& root) {
  std::vector<fs::path> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(root)) {
    const fs::path lists = e.path() / "CMakeLists.txt";
    if (e.is_directory() && fs::exists(lists) &&
        read_file(lists.string()).find("kelvar_library(") != std::string::npos)
      folders.push_back(e.path());
  }
  return folders;
}

bool is_source(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".cc" || ext == ".hpp" || ext == ".c" ||
         ext == ".inc";
}

TEST(OneWayOut, OnlyCallsCountNotMentionsOrOtherNames) {
  struct line_case {
    const char* line;
    exit_call kind;
  };
  const line_case cases[] = {
      {"  std::exit(0);", exit_call::ends},
      {"exit(1);", exit_call::ends},
      {"  _exit (status);", exit_call::ends},
      {"std::_Exit(0);", exit_call::ends},
      {"if (x) quick_exit(2);", exit_call::ends},
      {"std::abort();", exit_call::ends},
      {"  static bool b = std::atexit(stop) == 0;", exit_call::registers},
      {"at_quick_exit(f);", exit_call::registers},
      {"on_exit(f, nullptr);", exit_call::registers},
      {"window_exit(0);", exit_call::none},
      {"was_exit(0); exited(0); exit_code = 1;", exit_call::none},
      {"quit(0, \"\");  // not exit(0)", exit_call::none},
      {"say(\"exit(0) and \\\"atexit(f)\\\"\");", exit_call::none},
      {"char c = '('; /* exit(0) */ int n = 1'000;", exit_call::none},
  };
  for (const line_case& c : cases) {
    bool in_block = false;
    EXPECT_EQ(exit_call_in(code_of_line(c.line, &in_block)), c.kind) << c.line;
  }
  // A block comment over several lines hides what is inside it only.
  const std::vector<exit_call_found> found =
      exit_calls_in("int a; /* the old way:\n  exit(0);\n*/ std::exit(0);\nexit(0);\n");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].line, 3);
  EXPECT_EQ(found[1].line, 4);
}

TEST(OneWayOut, NoProgramSourceEndsTheProcessOrRegistersAnExitHandlerButQuit) {
  const fs::path root = KELVAR_SOURCE_DIR;
  std::string strays;
  int ends_in_quit = 0;
  const std::vector<fs::path> folders = program_folders(root);
  // The scan finds the layers from the bottom to the top.
  for (const char* folder : {"maths", "framework", "host", "tunnel", "show"})
    EXPECT_NE(std::find(folders.begin(), folders.end(), root / folder), folders.end()) << folder;
  for (const fs::path& folder : folders) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
      if (!e.is_regular_file() || !is_source(e.path())) continue;
      const std::string name = e.path().lexically_relative(root).generic_string();
      for (const exit_call_found& f : exit_calls_in(read_file(e.path().string()))) {
        if (name == the_way_out && f.kind == exit_call::ends) {
          ++ends_in_quit;
          continue;
        }
        strays += name + ":" + std::to_string(f.line) + ": " + f.text + "\n";
      }
    }
  }
  EXPECT_TRUE(strays.empty()) << "end the program through quit() (framework/quit.h) and "
                                 "register shutdown work with quit_register():\n"
                              << strays;
  // The scan saw the tree: quit's own exit is there to be found.
  EXPECT_EQ(ends_in_quit, 1);
}

}  // namespace
