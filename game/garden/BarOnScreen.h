#pragma once
// Keeps a cat's action bar, a canvas placed in the world above the cat, at one
// size on the screen and wholly on it: a cat far from the camera, a short
// window or a phone held upright would otherwise shrink its buttons below a
// finger's size or leave half the bar past the screen's edge. The bar stays at
// its place above the cat where that fits, and slides along the screen's
// plane at the cat's depth where it does not.
//
// Sits on the bar's object, after the component that turns it to the camera.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class RectNode;
}  // namespace engine

class BarOnScreen : public engine::Component {
public:
  // Screen points for one unit of the bar's canvas.
  float pointsPerUnit = 0.75f;
  // Least distance from the bar to the screen's edges, in screen points.
  float margin = 8.0f;

  template <class V>
  void Fields(V& v) {
    v("pointsPerUnit", pointsPerUnit);
    v("margin", margin);
  }

  void OnCreate() override;
  void OnUpdate() override;

private:
  engine::Ref<engine::Camera> camera_;
  engine::Vec3 placedPosition_{0.0f};
  engine::Vec3 placedScale_{1.0f};
};
