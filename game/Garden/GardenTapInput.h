#pragma once
// The Garden's tap input. Its object's PointerInput sends it the pointer; a
// press and release that barely move make a tap, which goes to the first
// collider under the finger: a fish in the air is caught, a cat is selected
// (its action bar opens) and anything else clears the selection. A tap on
// the selected cat's bar is left to the bar's buttons.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

class GardenTapInput : public engine::Component {
public:
  // How far, in screen pixels, a tap may move between press and release.
  float tapDistance = 12.0f;

  template <class V>
  void Fields(V& v) {
    v("tapDistance", tapDistance);
  }

  void OnCreate() override;

  // What one tap at a screen point does.
  void Tap(engine::Vec2 screen);

private:
  engine::Vec2 _position{0.0f};
  std::optional<engine::Vec2> _pressedAt;
};
