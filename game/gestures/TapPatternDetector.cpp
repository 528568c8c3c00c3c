/*
 * Judges a stroke from its two ends: OnBeginPress stores the start point and clears the flag, and
 * PerformTap measures the release against that point. Each early return in PerformTap drops one
 * condition, so the sweep runs only for a stroke that counts as a tap. The camera comes from the
 * cursor controller in OnStart, and without one a release is logged and ignored.
 */
#include "game/gestures/TapPatternDetector.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/gestures/CursorController.h"
#include "game/level/CameraRectPoint.h"
#include "game/level/Enemy.h"

namespace Game {

void TapPatternDetector::OnCreate() { _cursorController = Find<CursorController>(); }

void TapPatternDetector::OnStart() {
  if (_cursorController) _cam = _cursorController->GetCamera();
}

void TapPatternDetector::OnBeginPress(engine::Vec3 position) {
  _startPosition = position;
  _tapped = false;
}

void TapPatternDetector::PerformTap(engine::Vec2 screenPosition, engine::Vec3 currentPosition) {
  _tapped = false;
  if (glm::distance(_startPosition, currentPosition) > maxTapMovementDistance) return;
  if (!_cam) {
    engine::Log::Error("La caméra n'est pas assignée dans TapDetector.");
    return;
  }
  if (_cursorController && _cursorController->CircleFormedThisSlice()) return;
  // Set before the sweep, so a tap that meets nothing still counts as a tap.
  _tapped = true;

  // The point is already relative to the pixel rectangle: its origin is not taken off again.
  const engine::Ray ray = RayThroughRectPoint(*_cam, screenPosition);
  auto* physics = world().Service<engine::PhysicsWorld>();
  const std::optional<engine::RayHit> hit =
      physics ? physics->SweepSphere(ray.origin, tapRadius, ray.direction, tapMaxDistance) : std::nullopt;

  if (debugSpherecast) {
    _lastRay = ray;
    // A miss, or a missing physics service, is recorded at the full tapMaxDistance.
    _lastTravelDistance = hit ? hit->distance : tapMaxDistance;
    _hasLastSpherecast = true;
    _debugExpiry = world().time().time() + debugDuration;
  }

  // Only the first hit is looked at, so an untagged collider in front shields an enemy behind it.
  if (!hit || !hit->collider->object().HasTag("Enemy")) return;
  engine::Log::Info("Enemy hit: " + hit->collider->object().name());
  Enemy* enemy = hit->collider->object().Find<Enemy>();
  if (!enemy) return;
  if (_cursorController) _cursorController->HandleEnemiesHit(EnemyList{engine::Ref<Enemy>(enemy)}, PatternType::Tap);
}

}  // namespace Game
