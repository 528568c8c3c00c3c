#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/platform/image_codec.h"
#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

TEST(Screenshot, AWindowedRunWritesThePictureOfItsLastFrame) {
  const engine::testing::TempDir dirDir{"shot"};
  const std::string dir = dirDir.path().string();
  const std::string png = dir + "/last.png";
  auto run = e2e::RunSlicefield({"--frames", "3", "--screenshot", png, "--save-dir", dir}, e2e::kOffscreenWindow);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  auto picture = engine::LoadImageFile(png, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), 1280);
  EXPECT_EQ(picture->height(), 720);
}

TEST(Screenshot, NeedsFramesAndAWindow) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--screenshot", "x.png"}, {"--headless", "--frames", "1", "--screenshot", "x.png"}}) {
    auto run = e2e::RunSlicefield(args, e2e::kOffscreenWindow);
    EXPECT_EQ(run.exitCode, 2) << run.output;
  }
}

// What a pixel of the field reads as, by its colour alone.
enum class Looks { Grass, Dirt, Stone, Dark, Sky };

const char* Name(Looks looks) {
  switch (looks) {
    case Looks::Grass: return "grass";
    case Looks::Dirt: return "dirt";
    case Looks::Stone: return "stone";
    case Looks::Dark: return "dark";
    case Looks::Sky: return "sky";
  }
  return "?";
}

bool Reads(const engine::Rgba8& c, Looks looks) {
  const int r = c.r, g = c.g, b = c.b;
  switch (looks) {
    case Looks::Grass: return g > r + 25 && g > b + 25;
    case Looks::Dirt: return r > g + 10 && g > b + 15;
    case Looks::Stone: return std::max({r, g, b}) - std::min({r, g, b}) < 25 && r > 90;
    case Looks::Dark: return r < 40 && g < 40 && b < 40;
    case Looks::Sky: return b > r + 25 && b >= g;
  }
  return false;
}

// The first level opens on its tutorial page over the still field: grass in
// front, the dirt arena, the gates' stone and the dark of their tunnels, and
// sky above the hills at the very top.
TEST(Screenshot, TheLevelShowsItsGrassArenaGatesAndSky) {
  const engine::testing::TempDir dirDir{"level-shot"};
  const std::string dir = dirDir.path().string();
  const std::string png = dir + "/level.png";
  auto run = e2e::RunSlicefield({"--level", "0", "--frames", "30", "--screenshot", png, "--save-dir", dir},
                                e2e::kOffscreenWindow);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  auto picture = engine::LoadImageFile(png, &error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width(), 1280);
  auto at = [&](int x, int y) { return picture->GetPixel(x, picture->height() - 1 - y); };

  struct Probe {
    const char* what;
    int x, y;  // from the top left, in pixels
    Looks looks;
  };
  const Probe probes[] = {
      {"near grass", 640, 700, Looks::Grass},  {"grass beside", 1180, 120, Looks::Grass},
      {"arena right", 1000, 450, Looks::Dirt}, {"arena near", 300, 610, Looks::Dirt},
      {"left gate", 140, 400, Looks::Stone},   {"left tower", 100, 600, Looks::Stone},
      {"left tunnel", 250, 450, Looks::Dark},  {"sky", 640, 3, Looks::Sky},
  };
  for (const Probe& p : probes) {
    const engine::Rgba8 seen = at(p.x, p.y);
    EXPECT_TRUE(Reads(seen, p.looks)) << p.what << " at (" << p.x << ", " << p.y << ") should read as " << Name(p.looks)
                                      << ", is " << int(seen.r) << " " << int(seen.g) << " " << int(seen.b);
  }

  // Painted, not a flat fill: down the arena's right half the dirt changes.
  int lo = 255, hi = 0;
  for (int y = 350; y <= 560; y += 5) {
    lo = std::min<int>(lo, at(1000, y).g);
    hi = std::max<int>(hi, at(1000, y).g);
  }
  EXPECT_GE(hi - lo, 10);
}

// A menu left alone is not drawn again frame after frame, yet a window run
// of 150 frames (2.5 s) ends on the same picture as one of 20, and a tap
// after a second of stillness opens the level panel at once: its Play
// control is green.
TEST(Screenshot, AStillMenuKeepsItsPictureAndAnswersATap) {
  const engine::testing::TempDir dirDir{"still-menu"};
  const std::string dir = dirDir.path().string();
  std::ofstream(dir + "/tap.jsonl") << "{\"t\": 1.0, \"type\": \"press\", \"x\": 640, \"y\": 560}\n"
                                       "{\"t\": 1.1, \"type\": \"release\", \"x\": 640, \"y\": 560}\n";
  auto shoot = [&](const std::string& name, std::vector<std::string> args) {
    const std::string png = dir + "/" + name + ".png";
    args.insert(args.end(), {"--screenshot", png, "--save-dir", dir + "/" + name});
    auto run = e2e::RunSlicefield(args, e2e::kOffscreenWindow);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::string error;
    auto picture = engine::LoadImageFile(png, &error);
    EXPECT_TRUE(picture) << error;
    return picture ? std::vector<engine::Rgba8>(picture->pixels().begin(), picture->pixels().end())
                   : std::vector<engine::Rgba8>{};
  };
  const auto early = shoot("early", {"--frames", "20"});
  const auto late = shoot("late", {"--frames", "150"});
  const auto tapped = shoot("tapped", {"--frames", "150", "--input", dir + "/tap.jsonl"});
  ASSERT_EQ(early.size(), 1280u * 720u);
  EXPECT_TRUE(late == early);
  ASSERT_EQ(tapped.size(), early.size());
  // The Play control, left of its label, 273 px from the top.
  const engine::Rgba8 play = tapped[static_cast<std::size_t>((720 - 1 - 273) * 1280 + 565)];
  EXPECT_TRUE(play.g > play.r + 60 && play.g > play.b + 40) << int(play.r) << " " << int(play.g) << " " << int(play.b);
  const engine::Rgba8 before = early[static_cast<std::size_t>((720 - 1 - 273) * 1280 + 565)];
  EXPECT_FALSE(before == play);
}

}  // namespace
