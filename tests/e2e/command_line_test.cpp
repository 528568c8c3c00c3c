/*
 * Checks how the program answers particular command lines: a level number out of range, a missing
 * display, a video driver chosen by name, and the balance report. The tests read only the exit
 * status and the printed text. A refusal is checked twice over, by its message and by signs that
 * nothing else happened, such as no stop line or no second line of output.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

TEST(CommandLine, ALevelBeyondTheSetIsRefusedBeforeAnythingRuns) {
  const engine::testing::TempDir savesDir{"nolevel"};
  const std::string saves = savesDir.path().string();
  auto run = e2e::RunSlicefield({"--headless", "--level", "70", "--frames", "30", "--save-dir", saves});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("slicefield: --level 70 is beyond the level set, whose levels are 0 to "),
            std::string::npos)
      << run.output;
  // A run that reached its 30 frames would have logged this line, so its absence shows the refusal
  // came first.
  EXPECT_EQ(run.output.find("[info] Stopped after"), std::string::npos) << run.output;
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoInOneLineAndStops) {
  const engine::testing::TempDir savesDir{"nodisplay"};
  const std::string saves = savesDir.path().string();
  // No display of any kind, and no driver asked for by name.
  auto run = e2e::RunSlicefield({"--frames", "5", "--save-dir", saves},
                                {"-u", "SDL_VIDEODRIVER", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  // Position 0 means that no log line comes before the message.
  EXPECT_EQ(run.output.find("slicefield: no display to open a window on ("), 0u) << run.output;
  EXPECT_NE(run.output.find("run with --headless\n"), std::string::npos) << run.output;
  // The first newline is also the last character, so the output is one complete line.
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
}

TEST(CommandLine, TheOffscreenDriverAskedForByNameStillRuns) {
  const engine::testing::TempDir savesDir{"offscreen"};
  const std::string saves = savesDir.path().string();
  auto run =
      e2e::RunSlicefield({"--frames", "3", "--window-size", "720x1560", "--save-dir", saves}, e2e::kOffscreenWindow);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[info] Stopped after 3 frames"), std::string::npos) << run.output;
}

}  // namespace

namespace {

TEST(CommandLine, TheBalanceReportPlaysEveryLevelAndTheShippedThresholdsAreMet) {
  auto run = e2e::RunSlicefield({"--balance-report", "--balance-seeds", "2"});
  EXPECT_NE(run.output.find("Balance: "), std::string::npos) << run.output;
  // A row: the level number, its length, its thresholds, the two skills' scores.
  const std::regex row(R"(^ +\d+ +\d+s +\d+/ *\d+/ *\d+ .*(yes|no)$)");
  // regex_match has to cover the whole line, so headings and log lines don't count: "  3  60s
  // 100/ 200/ 300 ... yes" is a row, "Thresholds met:" is not.
  int rows = 0;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) rows += std::regex_match(line, row) ? 1 : 0;
  // A lower bound, so adding levels doesn't break the test.
  EXPECT_GE(rows, 9) << run.output;
  // The shipped thresholds were set from this report: a careful bot earns three stars, a sloppy one at least one.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Thresholds met:"), std::string::npos) << run.output;
}

}  // namespace
