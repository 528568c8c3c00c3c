#pragma once
// Keeps a cat's action bar, a canvas placed in the world above the cat, at one
// size on the screen and wholly on it: a cat far from the camera, a short
// window or a phone held upright would otherwise shrink its buttons below a
// finger's size or leave half the bar past the screen's edge. The bar stays at
// its place above the cat where that fits, and slides along the screen's
// plane where it does not, below the HUD's rows along the top (`keepBelow`);
// where no room is left above the cat, it stands beside the cat instead.
// It stands no further from the camera than `frontDepth`, nearer than
// anything in the garden, so that no prop, tree or cat hides a button.
//
// Sizes are in screen points: a phone's browser with three pixels to the
// point gets a bar three times as many pixels across.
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
  // The farthest the bar stands from the camera, in world units.
  float frontDepth = 2.0f;
  // The height of the cat's middle above its feet, in the cat's own units:
  // a bar that would cover it stands aside.
  float catMiddle = 0.55f;
  // An overlay rectangle along the screen's top that the bar keeps below
  // (by `margin`); set by whoever makes the cat, none by default.
  engine::Ref<engine::RectNode> keepBelow;

  template <class V>
  void Fields(V& v) {
    v("pointsPerUnit", pointsPerUnit);
    v("margin", margin);
    v("frontDepth", frontDepth);
    v("catMiddle", catMiddle);
  }

  void OnCreate() override;
  void OnUpdate() override;

private:
  engine::Ref<engine::Camera> camera_;
  engine::Vec3 placedPosition_{0.0f};
  engine::Vec3 placedScale_{1.0f};
};
