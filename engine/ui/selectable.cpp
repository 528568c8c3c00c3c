/*
 * Tracks whether the pointer is over or pressing a widget and tints its graphic to match. The
 * pointer callbacks set a flag and call UpdateTint, which derives the state from the flags each
 * time, so no stored state can go stale.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/rect_transform.h"

namespace engine {

std::string_view SelectionStateName(SelectionState state) {
  switch (state) {
    case SelectionState::Normal: return "Normal";
    case SelectionState::Highlighted: return "Highlighted";
    case SelectionState::Pressed: return "Pressed";
    case SelectionState::Disabled: return "Disabled";
  }
  return "Normal";
}

void Selectable::interactable(bool on) {
  interactable_ = on;
  UpdateTint();
}

SelectionState Selectable::currentSelectionState() const {
  // The order is the precedence. A pressed widget stays Pressed when the pointer leaves, since
  // only a release or OnDisable clears pointerDown_.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().GetComponent<Graphic>();
}

void Selectable::UpdateTint() {
  Graphic* g = graphic();
  if (!g) return;
  Color tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
  }
  // Alpha is multiplied along with the colour: a multiplier of 2 turns (0.78, 0.78, 0.78, 0.5)
  // into opaque white after the clamp.
  g->tintColor(glm::clamp(tint * colors.colorMultiplier, Color(0.0f), Color(1.0f)));
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  pointerInside_ = true;
  UpdateTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  pointerInside_ = false;
  UpdateTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pointerDown_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pointerDown_ = false;
  UpdateTint();
}

void Selectable::OnCreate() { EnsureRectTransform(object()); }

void Selectable::OnEnable() { UpdateTint(); }

void Selectable::OnDisable() {
  // Cleared so that a widget enabled again does not start out highlighted or pressed from old
  // flags.
  pointerInside_ = false;
  pointerDown_ = false;
  if (Graphic* g = graphic()) g->tintColor(Color(1.0f));
}

}  // namespace engine
