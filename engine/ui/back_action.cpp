#include "engine/ui/back_action.h"

#include "engine/core/app_signals.h"
#include "engine/core/world.h"

namespace engine {

void BackAction::OnEnable() {
  if (auto* signals = world().Service<AppSignals>()) signals->ListenForBack(this, [this] { onBack.Invoke(); });
}

void BackAction::OnDisable() {
  if (auto* signals = world().Service<AppSignals>()) signals->StopListeningForBack(this);
}

}  // namespace engine
