// What a new user might do to the program, and what it must do then: each
// case prepares a folder, runs the program in it, and says the exit status
// and a line it must print (or that the run must finish at all).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/framework/machine.h"

namespace {

const std::string data_dir = std::string(KELVAR_SOURCE_DIR) + "/data";

struct fault_case {
  const char* name;
  std::function<void(const std::string& dir)> prepare;
  std::vector<std::string> args;
  int status;
  const char* says;  // on standard error; "" for nothing in particular
};

void copy_pictures(const std::string& dir) {
  for (const char* f : {"1.dgf", "2.dgf", "3.dgf", "4.dgf", "5.dgf"})
    std::ofstream(dir + "/" + f, std::ios::binary) << std::ifstream(data_dir + "/" + f, std::ios::binary).rdbuf();
}

const fault_case cases[] = {
    {"module that is a FIFO nobody writes to",
     [](const std::string& dir) { mkfifo((dir + "/SCEESIK.XM").c_str(), 0644); },
     {"--headless"}, 1, "cannot read the music module SCEESIK.XM; the show runs without music"},
    {"module that is a directory",
     [](const std::string& dir) { mkdir((dir + "/SCEESIK.XM").c_str(), 0755); },
     {"--headless"}, 1, "cannot read the music module SCEESIK.XM"},
    {"module that is random bytes",
     [](const std::string& dir) { std::ofstream(dir + "/SCEESIK.XM") << std::string(5000, 'x'); },
     {"--headless"}, 1, "is not a playable music module"},
    {"picture files that are directories",
     [](const std::string& dir) {
       for (const char* f : {"1.dgf", "3.dgf"}) mkdir((dir + "/" + f).c_str(), 0755);
     },
     {"--headless"}, 1, ""},
    {"pictures but no module",
     copy_pictures,
     {"--headless"}, 1, "cannot read the music module"},
};

class Fault : public ::testing::TestWithParam<fault_case> {};

TEST_P(Fault, EndsAsItShould) {
  const fault_case& c = GetParam();
  const std::string dir = temp_dir();
  c.prepare(dir);
  const program_run r = run_kelvar(c.args, dir);
  EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
  if (*c.says) EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << "\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(Table, Fault, ::testing::ValuesIn(cases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

}  // namespace
