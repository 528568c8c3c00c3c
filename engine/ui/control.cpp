/*
 * Turns pointer events and the interactable flag into one state and tints the target drawable to
 * match. Each pointer handler sets its flag before calling UpdateTint, which works the state out
 * afresh from the flags.
 */
#include "engine/ui/control.h"

#include "engine/ui/rect_node.h"

namespace engine {

void Control::interactable(bool on) {
  interactable_ = on;
  UpdateTint();
}

// The order of the tests is the priority: a press whose pointer has left the control stays Pressed
// until pointerDown_ is cleared.
SelectionState Control::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Drawable* Control::drawable() const {
  if (Drawable* g = targetDrawable.get()) return g;
  return object().Find<Drawable>();
}

void Control::UpdateTint() {
  Drawable* g = drawable();
  if (!g) return;
  Color tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
  }
  // The multiplier scales alpha too, and the clamp caps the result: 0.78 times 2 becomes 1, not
  // 1.56.
  g->tintColor(glm::clamp(tint * colors.colorMultiplier, Color(0.0f), Color(1.0f)));
}

void Control::OnPointerEnter(const PointerEvent&) {
  pointerInside_ = true;
  UpdateTint();
}

void Control::OnPointerExit(const PointerEvent&) {
  pointerInside_ = false;
  UpdateTint();
}

void Control::OnPointerDown(const PointerEvent&) {
  pointerDown_ = true;
  UpdateTint();
}

void Control::OnPointerUp(const PointerEvent&) {
  pointerDown_ = false;
  UpdateTint();
}

void Control::OnCreate() { EnsureRectNode(object()); }

void Control::OnActivated() { UpdateTint(); }

// Without the reset, a control deactivated in mid-press would show Pressed on its next
// OnActivated.
void Control::OnDeactivated() {
  pointerInside_ = false;
  pointerDown_ = false;
  if (Drawable* g = drawable()) g->tintColor(Color(1.0f));
}

}  // namespace engine
