/*
 * Combines the run's limits into one stopping frame, the earlier when both apply, or none.
 */
#include "app/run_length.h"

#include <algorithm>
#include <cmath>

namespace slicefield {

std::optional<std::uint64_t> StopFrame(const AppOptions& options, double headlessFrameRate) {
  std::optional<std::uint64_t> stop;
  if (options.frames) stop = static_cast<std::uint64_t>(*options.frames);
  // Only headless runs have a fixed step to convert with: 2.5 seconds at a rate of 60 is 150
  // frames, which beats a limit of 200.
  if (options.seconds && options.headless) {
    const auto frames = static_cast<std::uint64_t>(std::llround(*options.seconds * headlessFrameRate));
    stop = stop ? std::min(*stop, frames) : frames;
  }
  return stop;
}

}  // namespace slicefield
