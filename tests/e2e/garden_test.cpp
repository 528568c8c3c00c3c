#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/platform/image_codec.h"
#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

TEST(Garden, AMinuteInTheGardenLogsNoError) {
  const engine::testing::TempDir dirDir{"garden"};
  const std::string dir = dirDir.path().string();
  const auto run = e2e::RunSlicefield({"--headless", "--scene", "Garden", "--seconds", "60", "--save-dir", dir});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::istringstream lines(run.output);
  int kittens = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
    // The start's content check may warn about the folder at large; nothing the garden does warns.
    if (line.rfind("[warning]", 0) == 0) {
      EXPECT_NE(line.find("nothing in the content refers to it"), std::string::npos) << line;
    }
    kittens += line.find("have a kitten: ") != std::string::npos;
  }
  EXPECT_EQ(kittens, 2);
  EXPECT_NE(run.output.find("CatModel.SetState(DEAD)"), std::string::npos);
  EXPECT_NE(run.output.find("UpdateAnimation WALKING"), std::string::npos);
}

TEST(Garden, TheScreenshotShowsTheLawnThePondAndTheSky) {
  const engine::testing::TempDir dirDir{"garden-shot"};
  const std::string dir = dirDir.path().string();
  const std::string png = dir + "/garden.png";
  const auto run = e2e::RunSlicefield({"--scene", "Garden", "--frames", "30", "--screenshot", png, "--save-dir", dir},
                                      e2e::kOffscreenWindow);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  const auto picture = engine::LoadImageFile(png, &error);
  ASSERT_TRUE(picture) << error;
  // Rows count from the bottom: the pond sits right of the middle, the lawn
  // below everything, the sky in the top corners.
  // A window's frames follow the wall clock, so where the fish swim when the
  // picture is taken depends on the machine's speed: the middle of the pond
  // is water but for the few fish in it (under a tenth of it, seen at any time).
  int water = 0, looked = 0;
  for (int y = 280; y <= 370; y += 2)
    for (int x = 900; x <= 1080; x += 2) {
      const auto pond = picture->GetPixel(x, y);
      water += pond.b > pond.r + 80;
      ++looked;
    }
  EXPECT_GE(water * 4, looked * 3) << "water: " << water << " of " << looked << " points";
  const auto lawn = picture->GetPixel(640, 40);
  EXPECT_GT(lawn.g, lawn.r + 40) << "grass";
  EXPECT_GT(lawn.g, lawn.b + 40) << "grass";
  const auto sky = picture->GetPixel(5, 715);
  EXPECT_GT(sky.b, 200) << "sky";
}

}  // namespace
