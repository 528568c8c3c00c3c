#pragma once
// When created, sets the target frame rate to the display's refresh rate.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/platform/display.h"

class TargetRefreshRateManager : public engine::Component {
public:
  template <class V>
  void Fields(V&) {}

  void OnCreate() override;

  // numerator / denominator truncated toward zero (59.9 gives 59). A ratio
  // with no int value (a zero denominator, or past the int range) gives
  // INT32_MIN, a negative target: no rate of its own, which the run loop
  // paces at 60 frames a second.
  static std::int32_t TargetFrameRateOf(engine::RefreshRate rate);
};
