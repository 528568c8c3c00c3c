#pragma once
// A button: a Control whose click runs its onClick actions, unless it is
// not interactable (or disabled, or hidden). A click is a press and a release
// on the same button; see PointerRouter.

#include "engine/ui/action_list.h"
#include "engine/ui/control.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Button : public Control, public ClickHandler {
public:
  ActionList<> onClick;

  template <class V>
  void Fields(V& v) {
    Control::Fields(v);
    v("onClick", onClick);
  }

  // What a click does: runs onClick when the button is interactable.
  // Returns whether it ran.
  bool Press();

  void OnCreate() override;
  void OnPointerClick(const PointerEvent&) override { Press(); }
};

}  // namespace engine
