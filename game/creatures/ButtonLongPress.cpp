/*
 * The pointer handlers share `held` and one scheduled call. A press sets both, and the first of
 * release, exit or long press to arrive ends the hold, so one press raises at most one action.
 */
#include "game/creatures/ButtonLongPress.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"

void ButtonLongPress::OnCreate() { icon = object().Find<engine::Image>(); }

void ButtonLongPress::SetFill(float amount) {
  if (icon) icon->fillAmount(amount);
}

void ButtonLongPress::CancelLongPress() {
  StopRoutine(_longPress);
  _longPress = {};
}

void ButtonLongPress::OnPointerDown(const engine::PointerEvent&) {
  held = true;
  startClick = static_cast<float>(world().time().time());
  // A second press without a release must not leave two calls pending.
  CancelLongPress();
  _longPress = Invoke([this] { OnLongPress(); }, holdTime);
}

void ButtonLongPress::OnPointerExit(const engine::PointerEvent&) {
  CancelLongPress();
  held = false;
  SetFill(1.0f);
}

void ButtonLongPress::OnPointerUp(const engine::PointerEvent&) {
  CancelLongPress();
  // Exit or the long press has already ended this hold.
  if (!held) return;
  // A short press: released before the long press fired.
  held = false;
  SetFill(1.0f);
  onClick.Invoke();
}

void ButtonLongPress::OnLongPress() {
  _longPress = {};
  SetFill(1.0f);
  // Cleared before the listeners run, so a later release raises no onClick.
  held = false;
  onLongPress.Invoke();
}

void ButtonLongPress::OnUpdate() {
  if (held) SetFill(static_cast<float>(world().time().time()) - startClick);
}
