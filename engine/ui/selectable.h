#pragma once
// The base of widgets the pointer works: an interactable flag, and the tint
// its target graphic takes for each state (normal, highlighted while the
// pointer is over it, pressed from press to release, disabled while not
// interactable). Tints change at once, without a fade.
//
// Pressing a Selectable makes its object the EventSystem's selected object,
// if it is interactable; pressing anything else clears the selection.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
std::string_view SelectionStateName(SelectionState state);

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
  }
};

class Selectable : public Component, public PointerHandler {
public:
  ColorBlock colors;
  // The graphic that shows the state; the first Graphic on this object when empty.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void interactable(bool on);
  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  SelectionState currentSelectionState() const;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable_);
    v("colors", colors);
    v("targetGraphic", targetGraphic);
  }

  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

protected:
  Graphic* graphic() const;
  void UpdateTint();

private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace engine
