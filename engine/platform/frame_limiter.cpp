/*
 * Turns a target rate into per-frame sleeps by advancing one stored slot boundary, which a scene
 * change clears, so pacing resumes from the next paced frame's start.
 */
#include "engine/platform/frame_limiter.h"

namespace engine {

int FrameLimiter::PacedFrameRate(int targetFrameRate) {
  return targetFrameRate > 0 ? targetFrameRate : kUnknownRateFrameRate;
}

double FrameLimiter::FramePeriod(int targetFrameRate) {
  return 1.0 / static_cast<double>(PacedFrameRate(targetFrameRate));
}

double FrameLimiter::SleepAfterFrame(int targetFrameRate, double frameStart, double frameEnd) {
  if (changingScenes_) {
    // The schedule starts again once the change is over.
    Reset();
    return 0.0;
  }
  const int rate = PacedFrameRate(targetFrameRate);
  const double period = FramePeriod(rate);
  const bool continuing = lastBoundary_ && scheduledRate_ == rate;
  double boundary = (continuing ? *lastBoundary_ : frameStart) + period;
  scheduledRate_ = rate;
  // At 50 fps with a slot ending at 1.02, finishing at 1.03 keeps 1.02; finishing at 1.05 restarts
  // from 1.05.
  if (frameEnd - boundary > period) boundary = frameEnd;
  lastBoundary_ = boundary;
  return boundary > frameEnd ? boundary - frameEnd : 0.0;
}

}  // namespace engine
