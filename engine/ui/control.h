#pragma once
// The base of widgets the pointer works: an interactable flag, and the tint
// its target drawable takes for each state (normal, highlighted while the
// pointer is over it, pressed from press to release, disabled while not
// interactable). Tints change at once, without a fade.
//
// Pressing a Control makes its object the PointerRouter's selected object,
// if it is interactable; pressing anything else clears the selection.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/drawable.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct StateColours {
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

class Control : public Component, public PointerHandler {
public:
  StateColours colors;
  // The drawable that shows the state; the first Drawable on this object when empty.
  Ref<Drawable> targetDrawable;

  bool interactable() const { return interactable_; }
  void interactable(bool on);
  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable_ && running(); }
  SelectionState currentSelectionState() const;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable_);
    v("colors", colors);
    v("targetDrawable", targetDrawable);
  }

  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnCreate() override;
  void OnActivated() override;
  void OnDeactivated() override;

protected:
  Drawable* drawable() const;
  void UpdateTint();

private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace engine
