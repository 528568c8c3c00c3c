#include "game/shell/FullscreenToggle.h"

#include "engine/core/app_signals.h"
#include "engine/core/world.h"

namespace Global {

void FullscreenToggle::Toggle() {
  // Without a window (a headless run) nobody listens and nothing changes.
  if (auto* signals = world().Service<engine::AppSignals>()) signals->fullscreenToggleRequested.Raise();
}

}  // namespace Global
