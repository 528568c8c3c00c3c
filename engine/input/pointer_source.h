#pragma once
// Where the input system takes pointer events from: SDL, a scripted timeline,
// the autoplayer.

#include <vector>

#include "engine/input/pointer_action.h"

namespace engine {

class PointerSource {
public:
  virtual ~PointerSource() = default;
  // Appends, oldest first, every event due by `unscaledTime` (seconds since
  // the world started) that has not been collected yet.
  virtual void Collect(double unscaledTime, std::vector<RawPointerEvent>& out) = 0;
};

}  // namespace engine
