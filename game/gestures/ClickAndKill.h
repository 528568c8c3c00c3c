#pragma once
// A development helper that scenes may place on an object receiving the
// pointer messages: every press casts a ray from the main camera through the
// pointer and kills the enemy it hits outright, whatever its health and
// pattern. Nothing in the game refers to it.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Game {

class ClickAndKill : public engine::Component {
public:
  void OnCreate() override;

  void OnPointerPosition(engine::Vec2 position) { _pointerPosition = position; }
  void OnPointerPress();

private:
  engine::Vec2 _pointerPosition{0.0f};
};

}  // namespace Game
