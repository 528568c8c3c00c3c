/*
 * Reads the display's refresh rate once, at creation, and hands its whole part back as the target
 * frame rate; without a display it sets nothing.
 */
#include "game/shell/TargetRefreshRatemanager.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

std::int32_t TargetRefreshRateManager::TargetFrameRateOf(engine::RefreshRate rate) {
  constexpr std::int32_t kNoRate = std::numeric_limits<std::int32_t>::min();
  const double q = rate.value();
  // Converting a value outside the int range is undefined, NaN included.
  if (!(q > -2147483649.0 && q < 2147483648.0)) return kNoRate;
  // The open bounds sit one past the int range because truncation comes after them: 2147483647.5
  // passes and becomes 2147483647.
  return static_cast<std::int32_t>(std::trunc(q));
}

void TargetRefreshRateManager::OnCreate() {
  auto* display = world().Service<engine::Display>();
  if (!display) {
    engine::Log::Warning("TargetRefreshRateManager: no display, the frame rate is left to the platform");
    return;
  }
  const engine::RefreshRate rate = display->currentRefreshRate();
  engine::Log::Info(fmt::format("Screen native frame rate : {}", rate.value()));
  display->targetFrameRate(TargetFrameRateOf(rate));
}
