#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "run_program.h"

namespace {

std::string WriteTap(const std::string& dir, double t, int x, int y) {
  const std::string path = dir + "/input.jsonl";
  std::ofstream(path) << "{\"t\": " << t << ", \"type\": \"press\", \"x\": " << x << ", \"y\": " << y << "}\n"
                      << "{\"t\": " << t + 0.1 << ", \"type\": \"release\", \"x\": " << x << ", \"y\": " << y << "}\n";
  return path;
}

// The Quit button is the last of the menu's row of buttons, at the bottom right of the 1280 x 720 screen.
constexpr int kQuitX = 944;
constexpr int kQuitY = 672;

TEST(Menu, QuitEndsTheGameOnTheDesktop) {
  const std::string saves = e2e::MakeTempDir("quit");
  const std::string input = WriteTap(saves, 0.5, kQuitX, kQuitY);
  auto run = e2e::RunSlicefield({"--headless", "--seconds", "5", "--input", input, "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The release lands in the frame ending at 0.6 s, the 36th.
  EXPECT_NE(run.output.find("[info] Stopped after 36 frames\n"), std::string::npos) << run.output;
}

TEST(Menu, PhonesHaveNoQuitButton) {
  const std::string saves = e2e::MakeTempDir("quit-mobile");
  const std::string input = WriteTap(saves, 0.5, kQuitX, kQuitY);
  auto run = e2e::RunSlicefield({"--headless", "--mobile", "--seconds", "2", "--input", input, "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[info] Stopped after 120 frames\n"), std::string::npos) << run.output;
}

}  // namespace
