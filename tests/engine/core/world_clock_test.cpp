#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

// A windowed world follows the clock it is given: a frame lasts as long as
// the clock moved since the last one, but never more than maxStep, while the
// real time keeps the clock's own count.
TEST(WindowedClock, FramesFollowTheClockAndALongStallIsCapped) {
  double now = 100.0;
  engine::WorldOptions options;
  options.headless = false;
  options.maxStep = 0.1;
  options.clock = [&now] { return now; };
  engine::World world(options);

  now += 0.016;
  world.Step();
  EXPECT_NEAR(world.time().unscaledFrameTime(), 0.016, 1e-6);
  EXPECT_NEAR(world.time().realTime(), 0.016, 1e-9);

  now += 0.5;  // the window was dragged, or the machine slept
  world.Step();
  EXPECT_NEAR(world.time().unscaledFrameTime(), 0.1, 1e-6);
  EXPECT_NEAR(world.time().unscaledTime(), 0.116, 1e-9);
  EXPECT_NEAR(world.time().realTime(), 0.516, 1e-9);

  world.Step();  // the clock stood still
  EXPECT_NEAR(world.time().unscaledFrameTime(), 0.0, 1e-9);
  EXPECT_EQ(world.time().frameCount(), 3u);
}

}  // namespace
