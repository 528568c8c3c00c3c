#pragma once
// Keeps the width of a scene in view on a screen of any shape. The scene
// places the camera for screens at least `designAspect` wide (width over
// height); on a narrower screen, up to a phone held upright, the camera backs
// away along its viewing axis from the point `focusDistance` ahead of it, so
// that what spanned the width of the designed screen at that point spans the
// width of this one. The view's angle does not change, so nothing is
// stretched; wider screens keep the scene's placement.
//
// Sits on the camera's object; follows the screen's shape every frame.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CameraFit : public Component {
public:
  float designAspect = 16.0f / 9.0f;
  // From the camera to the middle of what must stay in view, in world units.
  float focusDistance = 10.0f;

  template <class V>
  void Fields(V& v) {
    v("designAspect", designAspect);
    v("focusDistance", focusDistance);
  }

  void OnCreate() override;
  void OnUpdate() override;

  // How far the camera stands back, as a multiple of its placed distance: 1 on
  // screens at least `designAspect` wide.
  float distanceFactor() const { return factor_; }

private:
  void Fit();

  Vec3 placedPosition_{};
  float factor_ = 1.0f;
};

}  // namespace engine
