#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

struct TimedTap {
  double t;
  int x;
  int y;
};

// Presses and releases in window pixels of the 1280 x 720 headless screen (origin top-left).
std::string WriteTaps(const std::string& dir, const std::vector<TimedTap>& taps) {
  const std::string path = dir + "/input.jsonl";
  std::ofstream out(path);
  for (const TimedTap& tap : taps)
    out << "{\"t\": " << tap.t << ", \"type\": \"press\", \"x\": " << tap.x << ", \"y\": " << tap.y << "}\n"
        << "{\"t\": " << tap.t + 0.1 << ", \"type\": \"release\", \"x\": " << tap.x << ", \"y\": " << tap.y << "}\n";
  return path;
}

std::string WriteTap(const std::string& dir, double t, int x, int y) { return WriteTaps(dir, {{t, x, y}}); }

// The Quit button is the last of the menu's row of buttons, at the bottom right of the 1280 x 720 screen.
constexpr int kQuitX = 944;
constexpr int kQuitY = 672;

TEST(Menu, QuitEndsTheGameOnTheDesktop) {
  const engine::testing::TempDir savesDir{"quit"};
  const std::string saves = savesDir.path().string();
  const std::string input = WriteTap(saves, 0.5, kQuitX, kQuitY);
  auto run = e2e::RunSlicefield({"--headless", "--seconds", "5", "--input", input, "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The release lands in the frame ending at 0.6 s, the 36th.
  EXPECT_NE(run.output.find("[info] Stopped after 36 frames\n"), std::string::npos) << run.output;
}

TEST(Menu, PhonesHaveNoQuitButton) {
  const engine::testing::TempDir savesDir{"quit-mobile"};
  const std::string saves = savesDir.path().string();
  const std::string input = WriteTap(saves, 0.5, kQuitX, kQuitY);
  auto run = e2e::RunSlicefield({"--headless", "--mobile", "--seconds", "2", "--input", input, "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[info] Stopped after 120 frames\n"), std::string::npos) << run.output;
}

TEST(Menu, ASkinBoughtAndEquippedInTheMenuIsKeptAcrossARestart) {
  const engine::testing::TempDir savesDir{"skins"};
  const std::string saves = savesDir.path().string();
  const auto file = std::filesystem::path(saves) / "progress.sqlite";
  {
    auto store = engine::SqliteKeyValueStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("Stars", 1000);
    store->SetString("OwnedSkins", "Default");
    store->SetString("CurrentSkin", "Default");
    ASSERT_TRUE(store->Flush());
  }
  // Shop, its first entry, the shop's close control, Skins, and the second of its two entries (a row of
  // two is centred).
  const std::string input =
      WriteTaps(saves, {{0.5, 336, 672}, {1.0, 448, 287}, {1.5, 910, 150}, {2.0, 488, 672}, {2.5, 736, 287}});
  auto run = e2e::RunSlicefield({"--headless", "--seconds", "3", "--input", input, "--save-dir", saves});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto bought = run.output.find("[info] Purchased skin: ");
  ASSERT_NE(bought, std::string::npos) << run.output;
  const std::string skin = run.output.substr(bought + 23, run.output.find('\n', bought) - bought - 23);

  // The next start of the game finds the skin owned and equipped.
  auto again = e2e::RunSlicefield({"--headless", "--seconds", "1", "--save-dir", saves});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  auto store = engine::SqliteKeyValueStore::Open(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("OwnedSkins"), "Default," + skin);
  EXPECT_EQ(store->GetString("CurrentSkin"), skin);
  EXPECT_LT(store->GetInt("Stars"), 1000);
}

}  // namespace
