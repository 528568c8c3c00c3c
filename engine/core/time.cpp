/*
 * Moves a world's clocks on by one frame, counting a negative step as 0 and storing the real time
 * as given.
 */
#include "engine/core/time.h"

namespace engine {

void Time::BeginFrame(double unscaledDelta, double realtime) {
  if (unscaledDelta < 0.0) unscaledDelta = 0.0;
  unscaledFrameTime_ = static_cast<float>(unscaledDelta);
  frameTime_ = static_cast<float>(unscaledDelta * timeScale_);
  time_ += unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  realtime_ = realtime;
  ++frameCount_;
}

}  // namespace engine
