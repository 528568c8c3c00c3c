#pragma once
// Keeps the width of a scene in view on a screen of any shape. The scene
// places the camera for screens at least `designAspect` wide (width over
// height); on a narrower screen the camera backs away along its viewing axis
// from the point `focusDistance` ahead of it, so that what spanned the width
// of the designed screen at that point spans the width of this one. The
// view's angle does not change, so nothing is stretched; wider screens keep
// the scene's placement.
//
// A camera may also have a placement of its own for screens narrower than
// they are tall (`portrait`): a phone held upright sees a wide scene better
// turned a quarter, its length running up the screen, than from far back.
// That placement is fitted the same way to `portraitDesignAspect`, and the
// camera goes back to the scene's placement when the screen turns wide again.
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

  bool portrait = false;
  // The camera's world position, rotation (Euler degrees) and vertical field
  // of view on screens narrower than tall.
  Vec3 portraitPosition{0.0f};
  Vec3 portraitRotation{0.0f};
  float portraitFieldOfView = 60.0f;
  float portraitDesignAspect = 0.5f;
  float portraitFocusDistance = 10.0f;

  template <class V>
  void Fields(V& v) {
    v("designAspect", designAspect);
    v("focusDistance", focusDistance);
    v("portrait", portrait);
    v("portraitPosition", portraitPosition);
    v("portraitRotation", portraitRotation);
    v("portraitFieldOfView", portraitFieldOfView);
    v("portraitDesignAspect", portraitDesignAspect);
    v("portraitFocusDistance", portraitFocusDistance);
  }

  void OnCreate() override;
  void OnUpdate() override;

  // How far the camera stands back, as a multiple of its placed distance: 1 on
  // screens at least as wide as the placement in use was designed for.
  float distanceFactor() const { return factor_; }
  // Whether the camera stands at its placement for screens narrower than tall.
  bool inPortrait() const { return inPortrait_; }

private:
  void Fit();

  Vec3 placedPosition_{};
  Quat placedRotation_{};
  float placedFieldOfView_ = 60.0f;
  float factor_ = 1.0f;
  bool inPortrait_ = false;
};

}  // namespace engine
