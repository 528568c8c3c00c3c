/*
 * Feeds command lines to the argument parser and checks the outcome, the options it filled and the
 * text it printed. Every test goes through Parse, which supplies the program name and captures
 * both output streams as strings. The cases cover accepted flags, defaults, refusals with their
 * wording, and the help and version output.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

using slicefield::AppOptions;
using slicefield::ParseOutcome;

// What one parse left behind. The two strings are copies of the streams' text, so a test can
// search them after the streams are gone.
struct Parsed {
  ParseOutcome outcome;
  AppOptions options;
  std::string out;
  std::string err;
};

// Takes the arguments without the program name, which it puts in front itself: {"--seed", "7"}
// reaches the parser as three entries.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "slicefield");
  // These pointers refer into the strings of `args`, so the list must not change from here until
  // ParseArguments returns; that is why the program name is inserted first.
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  Parsed p{};
  std::ostringstream out, err;
  p.outcome = slicefield::ParseArguments(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(Options, ReadsEveryFlag) {
  auto p = Parse({"--headless", "--frames", "60", "--seconds", "2.5", "--seed", "7", "--save-dir", "/tmp/s",
                  "--content", "/tmp/c", "--scene", "Menu", "--log-json", "--editor", "--mobile"});
  // A refusal ends the test here, so the checks below never read the options of a failed parse.
  ASSERT_EQ(p.outcome, ParseOutcome::Run);
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 60);
  EXPECT_DOUBLE_EQ(*p.options.seconds, 2.5);
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_EQ(p.options.saveDir, "/tmp/s");
  EXPECT_EQ(p.options.contentDir, "/tmp/c");
  EXPECT_EQ(p.options.scene, "Menu");
  EXPECT_TRUE(p.options.logJson);
  EXPECT_TRUE(p.options.editor);
  EXPECT_TRUE(p.options.mobile);
}

TEST(Options, DefaultsWhenNothingIsGiven) {
  auto p = Parse({});
  ASSERT_EQ(p.outcome, ParseOutcome::Run);
  EXPECT_FALSE(p.options.headless);
  EXPECT_FALSE(p.options.frames);
  // False because it holds no value; a given 0 would still count as set.
  EXPECT_FALSE(p.options.seconds);
  EXPECT_EQ(p.options.seed, 0u);
}

// Each row must end in ExitFailure. The rows cover values of the wrong form, values out of range,
// flags that need or exclude one another, and arguments the parser cannot match.
TEST(Options, RefusesUnknownFlagsAndBadValuesInOneSentence) {
  struct Case {
    std::vector<std::string> args;
    std::string sentence;  // the whole of what is printed; empty: the parser's own words
  };
  // The sentence tells which check refused: "1.5" fails on form, while "-3" and "3000000000" are
  // whole numbers that fail on range. The upper limits are 2147483647 (2^31 - 1) for frames and
  // 18446744073709551615 (2^64 - 1) for the seed.
  const std::vector<Case> refused = {
      {{"--seed", "-1"}, "slicefield: --seed must be 0 or more\n"},
      {{"--seed", "abc"}, "slicefield: --seed must be a whole number, such as 3\n"},
      {{"--seed", "99999999999999999999999"}, "slicefield: --seed must be at most 18446744073709551615\n"},
      {{"--frames", "-3"}, "slicefield: --frames must be 0 or more\n"},
      {{"--frames", "many"}, "slicefield: --frames must be a whole number, such as 3\n"},
      {{"--frames", "1.5"}, "slicefield: --frames must be a whole number, such as 3\n"},
      {{"--frames", "3000000000"}, "slicefield: --frames must be at most 2147483647\n"},
      {{"--level", "-2"}, "slicefield: --level must be 0 or more\n"},
      {{"--seconds", "x"}, "slicefield: --seconds must be a number of seconds, such as 2.5\n"},
      {{"--seconds", "-1"}, "slicefield: --seconds must be 0 or more\n"},
      {{"--seconds", "inf"}, "slicefield: --seconds must be a number of seconds, such as 2.5\n"},
      {{"--window-size", "big"}, "slicefield: --window-size must be WIDTHxHEIGHT, such as 1280x720\n"},
      {{"--window-size", "720x"}, "slicefield: --window-size must be WIDTHxHEIGHT, such as 1280x720\n"},
      {{"--window-size", "100x900"}, "slicefield: --window-size must be at least 320x320\n"},
      {{"--window-size", "20000x900"}, "slicefield: --window-size must be at most 16384x16384\n"},
      {{"--safe-area", "47,0,34"},
       "slicefield: --safe-area must be TOP,RIGHT,BOTTOM,LEFT in screen points, such as 47,0,34,0\n"},
      {{"--safe-area", "47,0,34,0,1"},
       "slicefield: --safe-area must be TOP,RIGHT,BOTTOM,LEFT in screen points, such as 47,0,34,0\n"},
      {{"--safe-area", "47;0;34;0"},
       "slicefield: --safe-area must be TOP,RIGHT,BOTTOM,LEFT in screen points, such as 47,0,34,0\n"},
      {{"--safe-area", "47,-1,34,0"}, "slicefield: --safe-area must be between 0 and 1000 points on each edge\n"},
      {{"--safe-area", "47,0,nan,0"},
       "slicefield: --safe-area must be TOP,RIGHT,BOTTOM,LEFT in screen points, such as 47,0,34,0\n"},
      {{"--input", "/no/such/file"},
       "slicefield: --input must name an existing file; there is none at /no/such/file\n"},
      {{"--screenshot", "a.png"}, "slicefield: --screenshot needs --frames, to know which frame to keep\n"},
      {{"--screenshot", "a.png", "--frames", "2", "--headless"},
       "slicefield: --screenshot needs a window, so it cannot be used with --headless\n"},
      {{"--autoplay", "--autoplay-skill", "expert"}, "slicefield: --autoplay-skill must be careful or sloppy\n"},
      {{"--autoplay-skill", "careful"}, "slicefield: --autoplay-skill needs --autoplay\n"},
      {{"--autoplay", "--input", "/etc/hostname"},
       "slicefield: --autoplay plays by itself, so it cannot be used with --input\n"},
      {{"--balance-seeds", "3"}, "slicefield: --balance-seeds needs --balance-report\n"},
      {{"--balance-report", "--balance-seeds", "0"}, "slicefield: --balance-seeds must be 1 or more\n"},
      {{"--balance-report", "--level", "2"},
       "slicefield: --balance-report plays every level itself, so it takes no --autoplay, --input or --level\n"},
      {{"--no-such-flag"}, ""},
      {{"--frames"}, ""},
      {{"stray"}, ""},
      {{"--headless=maybe"}, ""},
  };
  for (const auto& c : refused) {
    auto p = Parse(c.args);
    EXPECT_EQ(p.outcome, ParseOutcome::ExitFailure) << c.args.front();
    if (c.sentence.empty()) {
      // With the search starting at position 0, rfind can match only at the very start, so 0 means
      // the text begins with the program's name; the rest of the wording is left open.
      EXPECT_EQ(p.err.rfind("slicefield: ", 0), 0u) << p.err;
    } else {
      // Comparing the whole text also catches a second sentence or a lost newline.
      EXPECT_EQ(p.err, c.sentence);
    }
  }
}

TEST(Options, AutoplayTakesASkill) {
  auto plain = Parse({"--autoplay"});
  ASSERT_EQ(plain.outcome, ParseOutcome::Run);
  EXPECT_TRUE(plain.options.autoplay);
  // The skill used when --autoplay comes without one. Naming a skill without --autoplay is
  // refused, as the table above checks.
  EXPECT_EQ(plain.options.autoplaySkill, "careful");
  auto sloppy = Parse({"--autoplay", "--autoplay-skill", "sloppy"});
  ASSERT_EQ(sloppy.outcome, ParseOutcome::Run);
  EXPECT_EQ(sloppy.options.autoplaySkill, "sloppy");
}

TEST(Options, WindowSizeAndLevel) {
  // Width and height differ, so swapping them would fail the test.
  auto p = Parse({"--window-size", "720x1560", "--level", "4"});
  ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.err;
  EXPECT_EQ(p.options.windowWidth, 720);
  EXPECT_EQ(p.options.windowHeight, 1560);
  EXPECT_EQ(p.options.level, 4);
  // No width is filled in when the flag is absent, although the help text names 1280x720 as the
  // default.
  EXPECT_FALSE(Parse({}).options.windowWidth);
}

TEST(Options, SafeAreaIsTheTopRightBottomAndLeftInsets) {
  // Four different values pin the order of the edges, and 34.5 shows that fractions are kept; a
  // float holds it exactly, so plain equality works.
  auto p = Parse({"--safe-area", "47,0,34.5,12"});
  ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.err;
  EXPECT_EQ(p.options.safeArea, (std::array<float, 4>{47.0f, 0.0f, 34.5f, 12.0f}));
  EXPECT_EQ(Parse({}).options.safeArea, (std::array<float, 4>{}));
}

// The last loop wants each line more than ten characters longer than its flag: "--scene" has 7, so
// its line needs at least 18, the indent included.
TEST(Options, HelpShowsOneLinePerFlagWithTheDefaults) {
  auto help = Parse({"--help"});
  ASSERT_EQ(help.outcome, ParseOutcome::ExitSuccess);
  // Gives a flag's help line from its two-space indent up to the newline, or an empty string when
  // the flag is not listed. The space after the name keeps "--autoplay" from matching
  // "--autoplay-skill".
  auto lineOf = [&](const std::string& flag) {
    const auto at = help.out.find("  " + flag + " ");
    if (at == std::string::npos) return std::string();
    // On a last line without a newline, find gives npos and the length comes out huge; substr then
    // stops at the end of the text.
    return help.out.substr(at, help.out.find('\n', at) - at);
  };
  EXPECT_NE(lineOf("--seed").find("(default: 0)"), std::string::npos) << help.out;
  // Only the start of the path is checked: the default must be absolute, whatever directory it
  // names.
  EXPECT_NE(lineOf("--save-dir").find("(default: /"), std::string::npos) << help.out;
  EXPECT_NE(lineOf("--content").find("(default: "), std::string::npos) << help.out;
  EXPECT_NE(lineOf("--window-size").find("(default: 1280x720)"), std::string::npos) << help.out;
  // Every flag on a line of its own, its description beside it.
  for (const char* flag : {"--headless", "--frames", "--seconds", "--scene", "--level", "--log-json", "--editor",
                           "--mobile", "--input", "--record-input", "--screenshot", "--version"})
    EXPECT_GT(lineOf(flag).size(), std::string(flag).size() + 10) << flag << "\n" << help.out;
}

TEST(Options, HelpAndVersionPrintAndExitSuccessfully) {
  auto help = Parse({"--help"});
  EXPECT_EQ(help.outcome, ParseOutcome::ExitSuccess);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  auto version = Parse({"--version"});
  EXPECT_EQ(version.outcome, ParseOutcome::ExitSuccess);
  // The version must be the whole output, so any extra line would fail here.
  EXPECT_EQ(version.out, std::string("slicefield ") + SLICEFIELD_VERSION + "\n");
}

}  // namespace
