#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

// The frame count of "Stopped after N frames", or -1.
int StoppedAfter(const e2e::ProgramRun& run) {
  std::smatch m;
  static const std::regex stopped(R"(\[info\] Stopped after (\d+) frames)");
  return std::regex_search(run.output, m, stopped) ? std::stoi(m[1]) : -1;
}

// The log without the bot's own lines, which a replay has no bot to write.
std::string GameLog(const e2e::ProgramRun& run) {
  std::istringstream in(run.output);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.find("Autoplay: ") == std::string::npos) out += line + "\n";
  return out;
}

// Whether the level at `index` has at least one star in the progress file of `saves`.
bool HasAStar(const std::string& saves, int index) {
  auto store = engine::SqliteKeyValueStore::Open(std::filesystem::path(saves) / "progress.sqlite");
  if (!store) return false;
  return store->GetString("LevelStarsCollected_" + std::to_string(index), "000").find('1') != std::string::npos;
}

TEST(Autoplay, ALevelItPlaysEarnsAStar) {
  const engine::testing::TempDir savesDir{"autoplay-star"};
  const std::string saves = savesDir.path().string();
  auto run = e2e::RunSlicefield({"--headless", "--level", "1", "--autoplay", "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.PrintedLine("[info] Game Over!")) << run.output;
  EXPECT_TRUE(HasAStar(saves, 1)) << run.output;
  auto store = engine::SqliteKeyValueStore::Open(std::filesystem::path(saves) / "progress.sqlite");
  ASSERT_TRUE(store);
  EXPECT_GE(store->GetInt("Stars", 0), 1);
}

TEST(Autoplay, EachGestureKillsTheEnemiesThatRequireIt) {
  const engine::testing::TempDir savesDir{"autoplay-kinds"};
  const std::string saves = savesDir.path().string();
  // The fifth level sends blobs (tap), runners (cut) and brutes (circle), with no tutorial.
  auto run = e2e::RunSlicefield({"--headless", "--level", "4", "--autoplay", "--seed", "7", "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* kind : {"Tap", "Cut", "Circle"}) {
    // The game's own account of a matching hit...
    EXPECT_NE(run.output.find(std::string("hit with pattern ") + kind + ", requires " + kind), std::string::npos)
        << kind;
  }
  // ...and the bot's of the kills it saw.
  EXPECT_TRUE(run.PrintedLine("[info] Autoplay: Blob killed with a Tap")) << run.output;
  EXPECT_TRUE(run.PrintedLine("[info] Autoplay: Runner killed with a Cut")) << run.output;
  EXPECT_TRUE(run.PrintedLine("[info] Autoplay: Brute killed with a Circle")) << run.output;
  EXPECT_NE(run.output.find("[info] Forme de cercle fermée détectée !"), std::string::npos);
}

TEST(Autoplay, FromAFreshStoreItOpensTheFirstLevelEarnsAStarAndUnlocksTheSecond) {
  const engine::testing::TempDir savesDir{"autoplay-menu"};
  const std::string saves = savesDir.path().string();
  auto run = e2e::RunSlicefield({"--headless", "--autoplay", "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The level button, the level panel's play control, the tutorial's play control.
  const auto level = run.output.find("[info] Autoplay: pressing \"Level 1\"");
  const auto panel = run.output.find("[info] Autoplay: pressing \"Play\"", level);
  const auto tutorial = run.output.find("[info] Autoplay: pressing \"Play\"", panel + 1);
  const auto over = run.output.find("[info] Game Over!");
  const auto menu = run.output.find("[info] Return to Main Menu");
  ASSERT_NE(level, std::string::npos) << run.output;
  ASSERT_NE(tutorial, std::string::npos) << run.output;
  EXPECT_LT(panel, tutorial);
  EXPECT_LT(tutorial, over);
  EXPECT_LT(over, menu);
  EXPECT_TRUE(HasAStar(saves, 0)) << run.output;
  // Back at the menu, the second level's button can be pressed.
  EXPECT_TRUE(run.PrintedLine("[info] Autoplay: back at the menu; open levels: 1, 2")) << run.output;
}

TEST(Autoplay, ARecordedRunReplaysToTheSameLog) {
  const engine::testing::TempDir dirDir{"autoplay-replay"};
  const std::string dir = dirDir.path().string();
  const std::string recording = dir + "/run.jsonl";
  auto played = e2e::RunSlicefield({"--headless", "--autoplay", "--level", "4", "--seed", "3", "--record-input",
                                    recording, "--save-dir", dir + "/a"});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  const int frames = StoppedAfter(played);
  ASSERT_GT(frames, 0) << played.output;
  auto replayed = e2e::RunSlicefield({"--headless", "--level", "4", "--seed", "3", "--input", recording, "--frames",
                                      std::to_string(frames), "--save-dir", dir + "/b"});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_TRUE(replayed.PrintedLine("[info] Return to Main Menu")) << replayed.output;
  for (const char* kind : {"Tap", "Cut", "Circle"})
    EXPECT_NE(replayed.output.find(std::string("hit with pattern ") + kind + ", requires " + kind), std::string::npos)
        << kind;
  EXPECT_EQ(GameLog(played), GameLog(replayed));
}

TEST(Autoplay, ALevelTheMenuCannotOfferIsRefusedBeforeTheBotStarts) {
  const engine::testing::TempDir savesDir{"autoplay-locked"};
  const std::string saves = savesDir.path().string();
  // Level index 90 is beyond the level set, so it has no button in the menu.
  auto run = e2e::RunSlicefield({"--headless", "--autoplay", "--level", "90", "--save-dir", saves});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("slicefield: --level 90 is beyond the level set"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Autoplay:"), std::string::npos) << run.output;
}

TEST(Autoplay, AScreenWithNothingToPressEndsTheRunWithAnError) {
  const engine::testing::TempDir savesDir{"autoplay-stuck"};
  const std::string saves = savesDir.path().string();
  // The loading screen alone never goes anywhere.
  auto run = e2e::RunSlicefield({"--headless", "--autoplay", "--scene", "Loading", "--save-dir", saves});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(run.PrintedLine("[error] Autoplay: gave up: waited 20 s on the \"Loading\" screen")) << run.output;
}

}  // namespace
