/*
 * Starts the program with different flags and judges it from outside, by its exit status, its
 * printed output and the files it leaves. Each run that gets as far as the game is cut short by a
 * frame or time limit, and it saves into a temporary folder of its own, so the tests share no
 * state and can run in any order. Expected statuses differ by stage: 2 for flags that are refused,
 * 1 for a scene that can't be loaded, 0 for a run that reaches its limit.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

TEST(Boot, HeadlessRunBootsTheContentAndStops) {
  const engine::testing::TempDir savesDir{"boot"};
  const std::string saves = savesDir.path().string();
  auto run = e2e::RunSlicefield({"--headless", "--frames", "60", "--save-dir", saves});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[info] Stopped after 60 frames"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(saves) / "progress.sqlite"));
  // The shipped content is clean: its start check finds nothing to warn about.
  EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST(Boot, SecondsCountUnscaledTime) {
  const engine::testing::TempDir savesDir{"seconds"};
  const std::string saves = savesDir.path().string();
  // Half a second has to come out as 30 frames, so a headless frame stands for 1/60 s whatever the
  // machine's speed.
  auto run = e2e::RunSlicefield({"--headless", "--seconds", "0.5", "--save-dir", saves});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[info] Stopped after 30 frames"), std::string::npos) << run.output;
}

TEST(Boot, RefusedFlagsExitWithStatusTwo) {
  // One flag that does not exist, and one that does but whose value is not a number.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--bogus"}, {"--frames", "ten"}}) {
    auto run = e2e::RunSlicefield(args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("slicefield: "), std::string::npos);
  }
}

TEST(Boot, WithoutADisplayAWindowedRunSaysSoInOneLine) {
  auto run = e2e::RunSlicefield({"--frames", "1"}, {"SDL_VIDEODRIVER=no-such-driver", "DISPLAY="});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("run with --headless"), std::string::npos) << run.output;
  // Exactly one newline in the whole output proves that nothing else was printed around the
  // message.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST(Boot, UnknownBootSceneIsAnError) {
  const engine::testing::TempDir savesDir{"scene"};
  const std::string saves = savesDir.path().string();
  auto run = e2e::RunSlicefield({"--headless", "--frames", "5", "--scene", "Nowhere", "--save-dir", saves});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Scene 'Nowhere' couldn't be loaded"), std::string::npos) << run.output;
}

TEST(Boot, JsonLogLinesAreJson) {
  const engine::testing::TempDir savesDir{"json"};
  const std::string saves = savesDir.path().string();
  auto run = e2e::RunSlicefield({"--headless", "--frames", "2", "--log-json", "--save-dir", saves});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The raw string is matched as a whole, so the order of the keys and the absence of spaces count
  // too.
  EXPECT_NE(run.output.find(R"({"level":"info","message":"Stopped after 2 frames"})"), std::string::npos) << run.output;
}

}  // namespace
