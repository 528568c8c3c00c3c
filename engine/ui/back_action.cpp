/*
 * Holds a back listener from activation to deactivation; without an AppSignals service it hears
 * nothing.
 */
#include "engine/ui/back_action.h"

#include "engine/core/app_signals.h"
#include "engine/core/world.h"

namespace engine {

void BackAction::OnActivated() {
  if (auto* signals = world().Service<AppSignals>()) listening_ = signals->ListenForBack([this] { onBack.Invoke(); });
}

void BackAction::OnDeactivated() { listening_.Reset(); }

}  // namespace engine
