#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "show/options.h"

namespace {

struct parsed {
  bool refused = false;
  // Everything the command line sets, as one string: two command lines
  // that mean the same give the same string.
  std::string meaning;
  std::vector<std::string> show_args;  // after the program's name
};

parsed parse(const std::vector<std::string>& args) {
  std::vector<std::string> storage = {"kelvar"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  const host_options o = parse_options(static_cast<int>(argv.size()), argv.data());
  parsed p;
  p.refused = !o.error.empty();
  for (size_t i = 1; i < o.show_args.size() && o.show_args[i]; ++i)
    p.show_args.push_back(o.show_args[i]);
  std::ostringstream s;
  s << "error " << o.error << " help " << o.help << " headless " << o.headless << " unpaced "
    << o.unpaced << " loop " << o.loop << " part " << static_cast<int>(o.first_part) << " renderer "
    << static_cast<int>(o.renderer) << " key_at " << o.key_at << " dump " << o.dump_dir
    << " capture " << o.capture.path << " " << o.capture.width << "x" << o.capture.height
    << " native " << o.capture.native << " fps " << o.capture.fps << " version " << o.version
    << " fullscreen " << o.window.fullscreen << " window " << o.window.width << "x"
    << o.window.height << " screenshots " << o.screenshot_dir << " show";
  for (const std::string& a : p.show_args) s << " " << a;
  p.meaning = s.str();
  return p;
}

// The host takes the argument as one of its own: it neither refuses it nor
// passes it on to the show.
bool host_takes(const std::vector<std::string>& args) {
  const parsed p = parse(args);
  return !p.refused &&
         std::find(p.show_args.begin(), p.show_args.end(), args.back()) == p.show_args.end();
}

// The spellings the usage lists, one group per option: each option line
// up to its description, split at ", ".
std::vector<std::vector<std::string>> listed_spellings() {
  std::vector<std::vector<std::string>> groups;
  std::istringstream usage(host_usage);
  for (std::string line; std::getline(usage, line);) {
    if (line.rfind("  -", 0) != 0 && line.rfind("  /", 0) != 0) continue;
    line = line.substr(2, line.find("  ", 2) - 2);
    std::vector<std::string> group;
    size_t at = 0;
    for (size_t comma; (comma = line.find(", ", at)) != std::string::npos; at = comma + 2)
      group.push_back(line.substr(at, comma - at));
    group.push_back(line.substr(at));
    groups.push_back(group);
  }
  return groups;
}

// The option's name in a spelling: "--part" in "--part P" and "--part=P".
std::string name_of(const std::string& spelling) {
  return spelling.substr(0, spelling.find_first_of(" ="));
}

// A value each placeholder of the usage can stand for.
const std::map<std::string, std::string> sample_values = {{"DIR", "out"}, {"FILE", "show.mkv"},
                                                          {"N", "30"},    {"WxH", "640x480"},
                                                          {"P", "torus"}, {"R", "cpu"}};

// What an option needs beside it to be used at all.
std::vector<std::string> companions(const std::string& name) {
  if (name == "--capture-fps" || name == "--capture-size") return {"--capture", "show.mkv"};
  return {};
}

// "--part P" gives {"--part", "torus"}, "--part=P" {"--part=torus"}.
std::vector<std::string> command_line(const std::string& spelling) {
  const std::string name = name_of(spelling);
  std::vector<std::string> args = companions(name);
  if (name == spelling) {
    args.push_back(spelling);
    return args;
  }
  const std::string value = sample_values.at(spelling.substr(name.size() + 1));
  if (spelling[name.size()] == '=') {
    args.push_back(name + "=" + value);
  } else {
    args.push_back(name);
    args.push_back(value);
  }
  return args;
}

TEST(Options, EveryListedSpellingIsAcceptedAndMeansTheSameAsItsOthers) {
  const auto groups = listed_spellings();
  ASSERT_FALSE(groups.empty());
  for (const auto& group : groups) {
    const std::string first = parse(command_line(group.front())).meaning;
    const std::string without = parse(companions(name_of(group.front()))).meaning;
    for (const std::string& spelling : group) {
      const parsed p = parse(command_line(spelling));
      EXPECT_FALSE(p.refused) << spelling << ": " << p.meaning;
      EXPECT_EQ(p.meaning, first) << spelling << " against " << group.front();
      EXPECT_NE(p.meaning, without) << spelling << " does nothing";
    }
  }
}

// Every option name the usage gives, in its "=" form, and every one-letter
// option: whatever the host takes, the usage lists.
TEST(Options, EverySpellingTheHostTakesIsListed) {
  std::vector<std::string> listed;
  for (const auto& group : listed_spellings())
    listed.insert(listed.end(), group.begin(), group.end());
  const auto is_listed = [&](const std::string& s) {
    return std::find(listed.begin(), listed.end(), s) != listed.end();
  };
  for (const std::string& spelling : listed) {
    const std::string name = name_of(spelling);
    // The placeholder of the option's value, if it takes one.
    std::string placeholder = "1";
    for (const std::string& s : listed)
      if (s.rfind(name + " ", 0) == 0) placeholder = s.substr(name.size() + 1);
    const auto value = sample_values.find(placeholder);
    std::vector<std::string> args = companions(name);
    args.push_back(name + "=" + (value == sample_values.end() ? placeholder : value->second));
    if (host_takes(args)) {
      EXPECT_TRUE(is_listed(name + "=" + placeholder)) << args.back();
    }
  }
  for (char c = '!'; c <= '~'; ++c) {
    const std::string option = std::string("-") + c;
    if (host_takes({option})) {
      EXPECT_TRUE(is_listed(option)) << option;
    }
  }
}

TEST(Options, UnknownSpellingsAreRefused) {
  for (const std::string s : {"--bogus", "--HELP", "--Headless", "--help=1", "--headless=yes",
                              "--loop=1", "--unpaced=no", "--dump", "--dump-frame=out",
                              "--capturefps=30", "--capture-", "--part-torus", "---help", "--"}) {
    const parsed p = parse({s});
    EXPECT_TRUE(p.refused) << s;
    EXPECT_NE(p.meaning.find("unknown option " + s + " "), std::string::npos) << p.meaning;
  }
}

TEST(Options, RendererTakesOnlyGpuOrCpu) {
  EXPECT_NE(parse({"--renderer=gpu"}).meaning, parse({"--renderer=cpu"}).meaning);
  EXPECT_NE(parse({"--renderer=gpu"}).meaning, parse({}).meaning);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--renderer"},
                                             {"--renderer="},
                                             {"--renderer=GPU"},
                                             {"--renderer", "auto"},
                                             {"--renderer", "opengl"}}) {
    const parsed p = parse(args);
    EXPECT_TRUE(p.refused) << args.back();
    EXPECT_NE(p.meaning.find("--renderer needs gpu or cpu"), std::string::npos) << p.meaning;
  }
}

// The window's size: whole numbers from 320x240 up to 16384 each way;
// anything else is refused with the one reason.
TEST(Options, WindowSizeIsCheckedAndKept) {
  const struct {
    const char* value;
    int width, height;  // 0x0: refused
  } cases[] = {{"640x480", 640, 480},
               {"320x240", 320, 240},
               {"16384x16384", 16384, 16384},
               {"1920x1080", 1920, 1080},
               {"319x240", 0, 0},
               {"320x239", 0, 0},
               {"16385x480", 0, 0},
               {"640", 0, 0},
               {"640x", 0, 0},
               {"x480", 0, 0},
               {"640x480x2", 0, 0},
               {"-640x480", 0, 0},
               {"640X480", 0, 0},
               {"", 0, 0},
               {"+640x480", 0, 0}};
  for (const auto& c : cases) {
    std::vector<std::string> storage = {"kelvar", std::string("--window=") + c.value};
    std::vector<char*> argv = {storage[0].data(), storage[1].data()};
    const host_options o = parse_options(2, argv.data());
    if (c.width == 0) {
      EXPECT_EQ(o.error, "--window needs WIDTHxHEIGHT from 320x240 to 16384x16384") << c.value;
    } else {
      EXPECT_EQ(o.error, "") << c.value;
      EXPECT_EQ(o.window.width, c.width) << c.value;
      EXPECT_EQ(o.window.height, c.height) << c.value;
    }
  }
}

TEST(Options, ScreenshotFolderIsNotAnotherOption) {
  EXPECT_TRUE(parse({"--screenshot-dir", "--fullscreen"}).refused);
  EXPECT_TRUE(parse({"--screenshot-dir="}).refused);
  EXPECT_FALSE(parse({"--screenshot-dir", "./-shots"}).refused);
}

}  // namespace
