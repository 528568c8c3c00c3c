#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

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
  for (const auto& args : std::vector<std::vector<std::string>>{{"--screenshot", "x.png"},
                                                                {"--headless", "--frames", "1", "--screenshot", "x.png"}}) {
    auto run = e2e::RunSlicefield(args, e2e::kOffscreenWindow);
    EXPECT_EQ(run.exitCode, 2) << run.output;
  }
}

// The colour of a material file's "_Color" lit from straight above its
// plane by the renderer's default light: the default light's colour times
// how square it falls on an upward face, plus the default ambient.
engine::Rgba8 LitFromAbove(const std::string& materialFile) {
  std::ifstream in(std::string(SLICEFIELD_SOURCE_DIR) + "/content/materials/" + materialFile);
  const auto color = nlohmann::json::parse(in).at("colors").at("_Color");
  const float toLight = 0.75f / std::sqrt(0.3f * 0.3f + 0.75f * 0.75f + 0.6f * 0.6f);
  const float light[3] = {1.0f, 0.96f, 0.9f};
  const float ambient[3] = {0.25f, 0.26f, 0.3f};
  std::uint8_t channel[3];
  for (int i = 0; i < 3; ++i)
    channel[i] = static_cast<std::uint8_t>(
        std::lround(255.0f * color.at(static_cast<std::size_t>(i)).get<float>() * (light[i] * toLight + ambient[i])));
  return {channel[0], channel[1], channel[2], 255};
}

// The first level opens on its tutorial page over the still field: the ground
// (under everything), the path (just above the ground, so drawn first and
// hiding it) and the top of the left gate, each one flat colour edge to edge.
TEST(Screenshot, TheLevelShowsItsGroundPathAndGatesInTheirLitColours) {
  const engine::testing::TempDir dirDir{"level-shot"};
  const std::string dir = dirDir.path().string();
  const std::string png = dir + "/level.png";
  auto run = e2e::RunSlicefield({"--level", "0", "--frames", "30", "--screenshot", png, "--save-dir", dir}, e2e::kOffscreenWindow);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  auto picture = engine::LoadImageFile(png, &error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width(), 1280);

  const engine::Rgba8 ground = LitFromAbove("ground.json");
  const engine::Rgba8 path = LitFromAbove("path.json");
  const engine::Rgba8 gate = LitFromAbove("gate.json");
  struct Probe {
    const char* what;
    int x, y;  // from the top left, in pixels
    engine::Rgba8 expected;
  };
  const Probe probes[] = {
      {"near ground", 640, 700, ground}, {"far ground", 640, 20, ground}, {"path left", 280, 450, path},
      {"path right", 1000, 450, path},   {"path near", 400, 610, path},    {"gate top", 140, 400, gate},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    const engine::Rgba8 seen = picture->GetPixel(p.x, picture->height() - 1 - p.y);
    EXPECT_NEAR(seen.r, p.expected.r, 1);
    EXPECT_NEAR(seen.g, p.expected.g, 1);
    EXPECT_NEAR(seen.b, p.expected.b, 1);
  }
}

}  // namespace
