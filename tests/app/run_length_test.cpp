/*
 * Checks how StopFrame turns a run's optional frame and second limits into the frame number it
 * stops at, or into nullopt, at 60 frames per second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/run_length.h"

namespace {

using slicefield::AppOptions;
using slicefield::StopFrame;

AppOptions Options(bool headless, std::optional<int> frames, std::optional<double> seconds) {
  AppOptions options;
  options.headless = headless;
  options.frames = frames;
  options.seconds = seconds;
  return options;
}

TEST(RunLength, HeadlessSecondsAreExactlyRoundedFramesAtAnyLength) {
  struct Case {
    double seconds;
    std::uint64_t frames;
  };
  // Pins rounding to nearest: 0.0083 s is 0.498 frames and gives 0, 0.0084 s is 0.504 and gives 1,
  // and the tie at 10.125 s, 607.5 frames, goes up to 608.
  const std::vector<Case> cases = {
      {0.0, 0},      {0.5, 30},        {46.0, 2760},       {0.0083, 0},           {0.0084, 1},
      {10.125, 608}, {9500.0, 570000}, {86400.0, 5184000}, {123456.789, 7407407}, {1e7 + 1.0 / 60, 600000001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StopFrame(Options(true, std::nullopt, c.seconds), 60.0), c.frames) << c.seconds;
  }
}

TEST(RunLength, TheEarlierOfFramesAndSecondsStopsARun) {
  EXPECT_EQ(StopFrame(Options(true, 100, 10.0), 60.0), 100u);
  // Ten seconds at 60 frames per second is 600 frames, which comes before 1000.
  EXPECT_EQ(StopFrame(Options(true, 1000, 10.0), 60.0), 600u);
  EXPECT_EQ(StopFrame(Options(false, 100, 10.0), 60.0), 100u) << "a window's seconds are wall-clock time";
  EXPECT_EQ(StopFrame(Options(false, std::nullopt, 10.0), 60.0), std::nullopt);
  EXPECT_EQ(StopFrame(Options(true, std::nullopt, std::nullopt), 60.0), std::nullopt);
}

}  // namespace
