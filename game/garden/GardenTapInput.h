#pragma once
// The Garden's tap input. Its object's PointerInput sends it the pointer; a
// press and release that barely move make a tap, which goes to the first
// collider under the finger: a fish in the air is caught, a cat is selected
// (its action bar opens) and anything else clears the selection. A tap on
// the selected cat's bar is left to the bar's buttons. Catches are counted
// on a label: the grams of good fish, and a life lost for each wrong one.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}  // namespace engine

class GardenTapInput : public engine::Component {
public:
  // How far, in screen pixels, a tap may move between press and release.
  float tapDistance = 12.0f;
  engine::Ref<engine::Text> catchLabel;
  int lives = 3;

  template <class V>
  void Fields(V& v) {
    v("tapDistance", tapDistance);
    v("catchLabel", catchLabel);
    v("lives", lives);
  }

  void OnCreate() override;

  // What one tap at a screen point does.
  void Tap(engine::Vec2 screen);

private:
  void Count(const class Fish& fish);

  int _caught = 0;
  int _grams = 0;
  engine::Vec2 _position{0.0f};
  std::optional<engine::Vec2> _pressedAt;
};
