#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

using slicefield::AppOptions;
using slicefield::ParseOutcome;

struct Parsed {
  ParseOutcome outcome;
  AppOptions options;
  std::string out;
  std::string err;
};

Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "slicefield");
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
  EXPECT_FALSE(p.options.seconds);
  EXPECT_EQ(p.options.seed, 0u);
}

TEST(Options, RefusesUnknownFlagsAndBadValues) {
  const std::vector<std::vector<std::string>> refused = {
      {"--no-such-flag"}, {"--frames", "many"}, {"--frames", "-3"}, {"--seconds", "x"},
      {"--seed", "-1"},   {"--frames"},         {"stray"},          {"--headless=maybe"},
  };
  for (const auto& args : refused) {
    auto p = Parse(args);
    EXPECT_EQ(p.outcome, ParseOutcome::ExitFailure) << args.front();
    EXPECT_NE(p.err.find("slicefield: "), std::string::npos) << args.front();
  }
}

TEST(Options, AutoplayTakesASkillAndExcludesAnInputFile) {
  auto plain = Parse({"--autoplay"});
  ASSERT_EQ(plain.outcome, ParseOutcome::Run);
  EXPECT_TRUE(plain.options.autoplay);
  EXPECT_EQ(plain.options.autoplaySkill, "careful");
  auto sloppy = Parse({"--autoplay", "--autoplay-skill", "sloppy"});
  ASSERT_EQ(sloppy.outcome, ParseOutcome::Run);
  EXPECT_EQ(sloppy.options.autoplaySkill, "sloppy");

  const std::vector<std::vector<std::string>> refused = {
      {"--autoplay", "--autoplay-skill", "expert"},
      {"--autoplay-skill", "careful"},
      {"--autoplay", "--input", "/etc/hostname"},
  };
  for (const auto& args : refused) EXPECT_EQ(Parse(args).outcome, ParseOutcome::ExitFailure) << args.back();
}

TEST(Options, HelpAndVersionPrintAndExitSuccessfully) {
  auto help = Parse({"--help"});
  EXPECT_EQ(help.outcome, ParseOutcome::ExitSuccess);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  auto version = Parse({"--version"});
  EXPECT_EQ(version.outcome, ParseOutcome::ExitSuccess);
  EXPECT_EQ(version.out, std::string("slicefield ") + SLICEFIELD_VERSION + "\n");
}

}  // namespace
