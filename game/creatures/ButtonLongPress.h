#pragma once
// Gives a button a press-and-hold action: holding it for holdTime seconds
// raises onLongPress, and the button's image fills with the hold's progress
// meanwhile. A press released before that is a short press: it raises
// onClick. Leaving the button cancels both.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/action_list.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class Image;
}  // namespace engine

class ButtonLongPress : public engine::Component, public engine::PointerHandler {
public:
  static constexpr bool debug = false;

  float holdTime = 1.0f;
  // Game time of the press.
  float startClick = 0.0f;
  bool held = false;
  engine::ActionList<> onClick;
  engine::ActionList<> onLongPress;
  // The button's image; its fill shows the hold's progress.
  engine::Ref<engine::Image> icon;

  template <class V>
  void Fields(V& v) {
    v("holdTime", holdTime);
    v("onClick", onClick);
    v("onLongPress", onLongPress);
  }
  template <class V>
  void Methods(V& v) {
    v("OnLongPress", &ButtonLongPress::OnLongPress);
  }

  void OnCreate() override;
  void OnUpdate() override;
  void OnPointerDown(const engine::PointerEvent&) override;
  void OnPointerUp(const engine::PointerEvent&) override;
  void OnPointerExit(const engine::PointerEvent&) override;

  // Fills the image, ends the hold and raises onLongPress.
  void OnLongPress();

private:
  void CancelLongPress();
  void SetFill(float amount);

  // The scheduled "OnLongPress" call, while one is pending.
  engine::RoutineHandle _longPress;
};
