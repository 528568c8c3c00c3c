#pragma once
// The tap gesture, decided at release: a stroke whose cursor ends within
// maxTapMovementDistance of where it was pressed, in a slice where no circle
// formed, sweeps a thin sphere from the camera through the release point and
// hands the first thing it meets, if it is an enemy, to the cursor
// controller with the Tap pattern.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Game {

class CursorController;

class TapPatternDetector : public engine::Component {
public:
  // World units; radius of the swept sphere.
  float tapRadius = 0.1f;
  // World units; how far from the camera the sphere is swept.
  float tapMaxDistance = 15.0f;
  // World units on the cursor plane between press and release.
  float maxTapMovementDistance = 0.05f;
  // Records the last sweep, for the development views.
  bool debugSpherecast = true;
  engine::Color debugColor{0.0f, 1.0f, 1.0f, 1.0f};
  float debugDuration = 0.25f;

  template <class V>
  void Fields(V& v) {
    v("tapRadius", tapRadius);
    v("tapMaxDistance", tapMaxDistance);
    v("maxTapMovementDistance", maxTapMovementDistance);
    v("debugSpherecast", debugSpherecast);
    v("debugColor", debugColor);
    v("debugDuration", debugDuration);
  }

  void OnCreate() override;
  void OnStart() override;

  void OnBeginPress(engine::Vec3 position);
  // screenPosition: the cursor's point relative to the camera's pixel
  // rectangle, as the cursor keeps it; currentPosition: the cursor's world position.
  void PerformTap(engine::Vec2 screenPosition, engine::Vec3 currentPosition);

  // The movement test passed and no circle had formed at this slice's release.
  bool tappedThisSlice() const { return _tapped; }
  // The last recorded sweep.
  bool hasLastSpherecast() const { return _hasLastSpherecast; }
  const engine::Ray& lastRay() const { return _lastRay; }
  float lastTravelDistance() const { return _lastTravelDistance; }
  double debugExpiryTime() const { return _debugExpiry; }

private:
  engine::Ref<CursorController> _cursorController;
  engine::Ref<engine::Camera> _cam;
  engine::Ray _lastRay;
  float _lastTravelDistance = 0.0f;
  bool _hasLastSpherecast = false;
  double _debugExpiry = 0.0;
  engine::Vec3 _startPosition{0.0f};
  bool _tapped = false;
};

}  // namespace Game
