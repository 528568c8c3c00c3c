#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

std::string WriteInput(const std::string& dir, const std::string& lines) {
  const std::string path = dir + "/input.jsonl";
  std::ofstream(path) << lines;
  return path;
}

// A press and release on a point of the 1280 x 720 headless screen (window pixels, top-left origin).
std::string Tap(double t, int x, int y) {
  return "{\"t\": " + std::to_string(t) + ", \"type\": \"press\", \"x\": " + std::to_string(x) +
         ", \"y\": " + std::to_string(y) + "}\n{\"t\": " + std::to_string(t + 0.1) +
         ", \"type\": \"release\", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}\n";
}

TEST(Level, AHeadlessLevelRunsToItsEndAndSavesEveryKey) {
  const engine::testing::TempDir savesDir{"level"};
  const std::string saves = savesDir.path().string();
  // The second level lasts 45 s and shows no tutorial.
  auto run = e2e::RunSlicefield({"--headless", "--level", "1", "--seconds", "46", "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.PrintedLine("[info] Game Over!")) << run.output;
  EXPECT_TRUE(run.PrintedLine("[info] Final Score: 0")) << run.output;

  auto store = engine::SqliteKeyValueStore::Open(std::filesystem::path(saves) / "progress.sqlite");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Stars", -1), 0);
  EXPECT_EQ(store->GetString("CurrentSkin", "?"), "Default");
  EXPECT_EQ(store->GetString("OwnedSkins", "?"), "Default");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store->GetString("LevelStarsCollected_" + std::to_string(i), "?"), "000") << i;
    EXPECT_TRUE(store->HasKey("LevelBestScore_" + std::to_string(i))) << i;
    EXPECT_EQ(store->GetInt("LevelBestScore_" + std::to_string(i), -1), 0) << i;
  }
}

TEST(Level, ATutorialWaitsForItsPlayControl) {
  const engine::testing::TempDir savesDir{"tutorial"};
  const std::string saves = savesDir.path().string();
  // The first level (30 s) opens on its tutorial page; its Play control sits 282 px below the centre.
  auto waiting = e2e::RunSlicefield({"--headless", "--level", "0", "--seconds", "32", "--save-dir", saves});
  ASSERT_EQ(waiting.exitCode, 0) << waiting.output;
  EXPECT_FALSE(waiting.PrintedLine("[info] Game Over!")) << waiting.output;

  const std::string input = WriteInput(saves, Tap(0.5, 640, 642));
  auto played =
      e2e::RunSlicefield({"--headless", "--level", "0", "--seconds", "32", "--input", input, "--save-dir", saves});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  EXPECT_TRUE(played.PrintedLine("[info] Game Over!")) << played.output;
}

TEST(Level, TheMenuStartsTheLevelItsButtonNames) {
  const engine::testing::TempDir savesDir{"menu"};
  const std::string saves = savesDir.path().string();
  // On a fresh store only "1" is unlocked, 200 px below the centre of the menu; its panel's Play
  // control opens above it, and the level's tutorial page waits for its own Play control.
  const std::string input = WriteInput(saves, Tap(0.5, 640, 560) + Tap(1.0, 640, 274) + Tap(2.5, 640, 642));
  auto run = e2e::RunSlicefield({"--headless", "--seconds", "35", "--input", input, "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.PrintedLine("[info] Game Over!")) << run.output;
}

TEST(Level, ALockedLevelDoesNotStart) {
  const engine::testing::TempDir savesDir{"locked"};
  const std::string saves = savesDir.path().string();
  // "2", 70 px above the centre, is locked until the first level has a star.
  const std::string input = WriteInput(saves, Tap(0.5, 720, 410) + Tap(1.0, 640, 274));
  auto run = e2e::RunSlicefield({"--headless", "--seconds", "3", "--input", input, "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The level scene's results panel logs its score as soon as the scene loads.
  EXPECT_EQ(run.output.find("Final Score"), std::string::npos) << run.output;
}

TEST(Level, ARecordedRunReplaysToTheSameLog) {
  const engine::testing::TempDir savesDir{"golden"};
  const std::string saves = savesDir.path().string();
  const std::string input = WriteInput(saves, Tap(0.5, 640, 410) + Tap(3.0, 600, 300) + Tap(4.0, 700, 350));
  const std::vector<std::string> args = {"--headless", "--seconds", "8", "--seed", "5", "--input", input};
  auto first = e2e::RunSlicefield([&] {
    auto a = args;
    a.insert(a.end(), {"--save-dir", saves + "/a"});
    return a;
  }());
  auto second = e2e::RunSlicefield([&] {
    auto a = args;
    a.insert(a.end(), {"--save-dir", saves + "/b"});
    return a;
  }());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(first.output, second.output);
}

}  // namespace
