// Loading the music ahead, on a thread, while the program sets up: the
// show must get from it exactly what loading the file when it asks would
// have given, the module or the failure and its one line.
#include <gtest/gtest.h>

#include <string>

#include "framework/soundkit.h"
#include "tests/support/child_process.h"

namespace {

const std::string data_dir = std::string(KELVAR_SOURCE_DIR) + "/data";

// Loads file in a child process, after preloading `ahead` when it is not
// null; the status is 1 when a module came of it.
program_run load_in_child(const std::string& file, const char* ahead) {
  return run_child(".", [&] {
    if (ahead) soundkit_preload(ahead);
    return MIDASloadModule(file.c_str()) ? 1 : 0;
  });
}

TEST(ModulePreload, GivesWhatLoadingTheFileThenGives) {
  struct load_case {
    std::string file;
    int status;
    std::string says;
  };
  const load_case cases[] = {
      {data_dir + "/SCEESIK.XM", 1, ""},
      {data_dir + "/1.dgf", 0,
       "kelvar: " + data_dir +
           "/1.dgf is not a playable music module; the show runs without music\n"},
      {"/nonexistent/SCEESIK.XM", 0,
       "kelvar: cannot read the music module /nonexistent/SCEESIK.XM; the show runs without "
       "music\n"},
  };
  const std::string other = data_dir + "/SCEESIK.XM";
  for (const load_case& c : cases) {
    SCOPED_TRACE(c.file);
    const program_run direct = load_in_child(c.file, nullptr);
    EXPECT_EQ(direct.status, c.status);
    EXPECT_EQ(direct.err, c.says);
    const program_run ahead = load_in_child(c.file, c.file.c_str());
    EXPECT_EQ(ahead.status, c.status);
    EXPECT_EQ(ahead.err, c.says);
    // Another file loaded ahead is let go, and this one loaded afresh.
    const program_run wrong =
        load_in_child(c.file, c.file == other ? "/nonexistent/x.xm" : other.c_str());
    EXPECT_EQ(wrong.status, c.status);
    EXPECT_EQ(wrong.err, c.says);
  }
}

}  // namespace
