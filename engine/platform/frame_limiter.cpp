/*
 * Computes the sleep that holds frame ends to a fixed schedule.
 */
#include "engine/platform/frame_limiter.h"

namespace engine {

double FrameLimiter::FramePeriod(int targetFrameRate) {
  return targetFrameRate > 0 ? 1.0 / static_cast<double>(targetFrameRate) : 0.0;
}

double FrameLimiter::SleepAfterFrame(int targetFrameRate, double frameStart, double frameEnd) {
  const double period = FramePeriod(targetFrameRate);
  if (period <= 0.0) {
    Reset();
    return 0.0;
  }
  const bool continuing = lastBoundary_ && scheduledTarget_ == targetFrameRate;
  double boundary = (continuing ? *lastBoundary_ : frameStart) + period;
  scheduledTarget_ = targetFrameRate;
  // At 50 fps with the last boundary at 1.00, the slot ends at 1.02: finishing at 1.015 sleeps
  // 0.005, finishing at 1.05 restarts the schedule there.
  if (frameEnd - boundary > period) boundary = frameEnd;
  lastBoundary_ = boundary;
  return boundary > frameEnd ? boundary - frameEnd : 0.0;
}

}  // namespace engine
