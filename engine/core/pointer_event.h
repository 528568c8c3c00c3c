#pragma once
// A pointer event as widgets and components receive it. Positions are screen
// pixels with the origin at the bottom-left.

#include "engine/core/math.h"

namespace engine {

class SceneObject;

struct PointerEvent {
  Vec2 position{0.0f};
  Vec2 pressPosition{0.0f};
  int button = 0;
  int clickCount = 0;
  // A mouse wheel's turn, in notches: y above 0 away from the user (the
  // list moves down to show what is above), x above 0 to the right.
  Vec2 scrollDelta{0.0f};
  SceneObject* target = nullptr;
};

}  // namespace engine
