#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/image_codec.h"
#include "run_program.h"

namespace {

// Mesa's driver, unloaded at exit, leaves memory a leak checker would blame on us.
const std::vector<std::string> kOffscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                             "ASAN_OPTIONS=detect_leaks=0"};

TEST(Screenshot, AWindowedRunWritesThePictureOfItsLastFrame) {
  const std::string dir = e2e::MakeTempDir("shot");
  const std::string png = dir + "/last.png";
  auto run = e2e::RunSlicefield({"--frames", "3", "--screenshot", png, "--save-dir", dir}, kOffscreen);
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
    auto run = e2e::RunSlicefield(args, kOffscreen);
    EXPECT_EQ(run.exitCode, 2) << run.output;
  }
}

}  // namespace
