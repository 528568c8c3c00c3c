/*
 * Runs the real program to check how a length in seconds becomes a frame count, and how an
 * unreadable input file ends the run with status 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

TEST(RunLength, HeadlessSecondsStopAfterTheirFrameCount) {
  const engine::testing::TempDir savesDir{"seconds"};
  const std::string saves = savesDir.path().string();
  struct Case {
    std::string seconds;
    std::string stopped;
  };
  // At 60 frames a second 10.125 s is 607.5 frames and 0.0084 s is 0.504; the expected 608 and 1
  // show that neither is cut down.
  const std::vector<Case> cases = {
      {"0.5", "[info] Stopped after 30 frames"},
      {"10.125", "[info] Stopped after 608 frames"},
      {"0.0084", "[info] Stopped after 1 frames"},
  };
  for (const Case& c : cases) {
    auto run = e2e::RunSlicefield({"--headless", "--seconds", c.seconds, "--save-dir", saves});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.PrintedLine(c.stopped)) << c.seconds << "\n" << run.output;
  }
}

TEST(InputFile, AnEndlessLineIsRefusedBeforeTheGameStarts) {
  const engine::testing::TempDir savesDir{"dev-zero"};
  const std::string saves = savesDir.path().string();
  // /dev/zero never yields a newline or an end, so the run returns only because the reader limits
  // a line's length.
  auto run = e2e::RunSlicefield({"--headless", "--frames", "5", "--input", "/dev/zero", "--save-dir", saves});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(run.PrintedLine("[error] /dev/zero:1: the line is longer than 65536 bytes")) << run.output;
}

}  // namespace
