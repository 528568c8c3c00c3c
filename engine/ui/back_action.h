#pragma once
// Runs its onBack actions when the player asks to go back (Escape, a phone's
// back button) while it is the most recently enabled BackAction: put one on
// each panel with what closing that panel means (resume, close, return).
// It listens while it is enabled on an active object.

#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/ui/action_list.h"

namespace engine {

class BackAction : public Component {
public:
  ActionList<> onBack;

  template <class V>
  void Fields(V& v) {
    v("onBack", onBack);
  }

  void OnActivated() override;
  void OnDeactivated() override;

private:
  Subscription listening_;
};

}  // namespace engine
