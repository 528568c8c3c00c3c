#pragma once
// Paces frames to a target frame rate. After each frame the run loop asks how long to sleep;
// frame boundaries are kept on a fixed schedule, so time lost oversleeping one frame is taken
// back from the next instead of slowing the rate.

#include <optional>

namespace engine {

class FrameLimiter {
public:
  // The pace of a target of 0 or below, which says only that the display gave no rate: an
  // offscreen window, and some drivers, swap without waiting, so leaving the pace to the
  // platform would draw an idle menu as fast as the processor goes.
  static constexpr int kUnknownRateFrameRate = 60;

  // The rate a target paces at: itself when positive, kUnknownRateFrameRate otherwise.
  static int PacedFrameRate(int targetFrameRate);
  // The length of one frame at the target, in seconds.
  static double FramePeriod(int targetFrameRate);

  // Seconds to sleep after a frame whose work ran from frameStart to frameEnd (real clock,
  // seconds). The first frame, and the first after the paced rate changes, start the
  // schedule at frameStart. A
  // frame that overruns its slot by more than a whole period restarts the schedule at its end,
  // so a stall is not followed by a burst of unpaced frames.
  double SleepAfterFrame(int targetFrameRate, double frameStart, double frameEnd);

  // Forgets the schedule (after a pause of the run loop, for instance).
  void Reset() { lastBoundary_.reset(); }

  // Told after each frame whether a scene load or unload is still to complete. A scene change
  // is a run of such frames, the next operation often asked for in the frame after the last
  // one completed; while one runs, and for the frame after, frames are not slept after: the
  // player is waiting for the scene, not watching a steady picture.
  void SceneOperationPending(bool pending) {
    changingScenes_ = pending || pendingBefore_;
    pendingBefore_ = pending;
  }

private:
  // Where the last paced frame's slot ended: the start of the next one.
  std::optional<double> lastBoundary_;
  int scheduledRate_ = 0;
  bool pendingBefore_ = false;
  bool changingScenes_ = false;
};

}  // namespace engine
