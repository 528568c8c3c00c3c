#pragma once
// The clocks of one world. Scaled time (frameTime, time) stops when the time
// scale is 0; unscaled and real time always run. A headless world advances
// every clock by a fixed step, so its runs repeat exactly.

#include <cstdint>

namespace engine {

// Waits are given in float seconds; a moment closer than this to one counts
// as reached.
constexpr double kTimeEpsilon = 1e-5;

class Time {
public:
  // Seconds of scaled time in the current frame.
  float frameTime() const { return frameTime_; }
  // Seconds of scaled time since the world started.
  double time() const { return time_; }
  float unscaledFrameTime() const { return unscaledFrameTime_; }
  double unscaledTime() const { return unscaledTime_; }
  // Seconds since the world started by the wall clock (simulated when headless).
  double realTime() const { return realtime_; }

  float timeScale() const { return timeScale_; }
  // Negative scales are treated as 0; takes effect from the next frame.
  void timeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  std::uint64_t frameCount() const { return frameCount_; }

  // Called by the world at the start of each frame.
  void BeginFrame(double unscaledDelta, double realtime);

private:
  float frameTime_ = 0.0f;
  float unscaledFrameTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double realtime_ = 0.0;
  float timeScale_ = 1.0f;
  std::uint64_t frameCount_ = 0;
};

}  // namespace engine
