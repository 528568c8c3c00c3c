#include "game/gestures/CutPatternDetector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/gestures/CursorController.h"
#include "game/level/Enemy.h"

namespace Game {

namespace {

// The zero vector marks a missing ground point.
bool IsMissing(engine::Vec3 p) { return glm::dot(p, p) < 9.9999994e-11f; }

}  // namespace

void CutSphereCollisionDetector::OnOverlapBegin(engine::Collider& other) {
  Enemy* enemy = other.object().Find<Enemy>();
  if (enemy && _cutDetector) _cutDetector->OnEnemyEnter(enemy);
}

void CutPatternDetector::OnCreate() {
  _cursorController = Find<CursorController>();
  CreateDetectionSphere();
}

void CutPatternDetector::OnStart() {
  if (_cursorController) _cam = _cursorController->GetCamera();
}

void CutPatternDetector::CreateDetectionSphere() {
  engine::World::CreationBatch batch(world());
  engine::SceneObject& sphere = world().CreateObject("CutDetectionSphere", &object());
  sphere.node().position(engine::Vec3(0.0f));
  // Queries skip it, so a tap's sweep never stops on the cutting sphere;
  // trigger entries do not look at layers.
  sphere.layer(engine::LayerMask::kNoQueryLayer);
  auto& collider = sphere.Attach<engine::SphereCollider>();
  collider.radius(sphereRadius);
  collider.isTrigger(true);
  auto& body = sphere.Attach<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  sphere.Attach<CutSphereCollisionDetector>().Initialize(this);
  sphere.active(false);
  _detectionSphere = sphere;
  _sphereCollider = collider;
}

void CutPatternDetector::OnBeginSlice() {
  _enemiesHit.clear();
  _isSlicing = true;
  if (_detectionSphere) _detectionSphere->active(true);
  _currentSpeed = 0.0f;
  _currentScreenSpeed = 0.0f;
  _recentScreen.clear();
  _sliceTime = 0.0f;
  _lastMoveTime = 0.0f;
  _totalDistanceTraveled = 0.0f;
  _lastPosition = engine::Vec3(0.0f);
  _cutsThisSlice = 0;
}

void CutPatternDetector::AddPoint(engine::Vec3 point) {
  if (!_isSlicing || !_cam) return;
  const engine::Vec3 ground = ProjectOntoPlane(point);
  if (IsMissing(ground)) return;
  // A frame that took no time (the level paused) gives no speed.
  const float frameTime = world().time().frameTime();
  if (!(frameTime > 0.0f)) return;
  _sliceTime += frameTime;
  UpdateScreenSpeed(point);
  UpdateMovement(ground);
  if (_detectionSphere) _detectionSphere->node().position(ground);
  if (_sphereCollider) _sphereCollider->enabled(IsValidCutMovement());
}

engine::Vec3 CutPatternDetector::ProjectOntoPlane(engine::Vec3 point) const {
  if (!_cam) return engine::Vec3(0.0f);
  const engine::Vec3 screen = _cam->WorldToScreen(point);
  const engine::Ray ray = _cam->RayThroughScreen(engine::Vec2(screen));
  if (std::abs(ray.direction.y) < 0.0001f) return engine::Vec3(0.0f);
  const float t = (projectionPlaneY - ray.origin.y) / ray.direction.y;
  if (t <= 0.0f) return engine::Vec3(0.0f);
  return ray.origin + ray.direction * t;
}

void CutPatternDetector::UpdateScreenSpeed(engine::Vec3 point) {
  const engine::Vec2 seen(_cam->WorldToScreen(point));
  // Pointer moves may come less often than frames (a 30 Hz digitiser, coalesced
  // or replayed events): the cursor then stands still one frame and jumps the
  // next. Only the samples at which it moved count, each at the time it was
  // seen, so a jump is divided by the time it really took.
  if (!_recentScreen.empty() && _recentScreen.back().point == seen) {
    // A cursor still for longer than any pointer's event gap has stopped.
    if (_sliceTime - _recentScreen.back().time > kMaxEventGap) _currentScreenSpeed = 0.0f;
    return;
  }
  _recentScreen.push_back({seen, _sliceTime});
  // Over at least a few frames' time, so a device's jitter is no flick.
  while (_recentScreen.size() > 2 && _sliceTime - _recentScreen[1].time >= kScreenSpeedWindow)
    _recentScreen.erase(_recentScreen.begin());
  if (_recentScreen.size() < 2) return;
  const float time = _sliceTime - _recentScreen.front().time;
  if (!(time > 0.0f)) return;
  const float side = static_cast<float>(std::max(1, std::min(engine::Screen::width(), engine::Screen::height())));
  _currentScreenSpeed = glm::distance(seen, _recentScreen.front().point) / side / time;
}

bool CutPatternDetector::FastEnough() const {
  return _currentSpeed >= minSpeedForCut &&
         (!(minScreenSpeedForCut > 0.0f) || _currentScreenSpeed >= minScreenSpeedForCut);
}

void CutPatternDetector::UpdateMovement(engine::Vec3 point) {
  if (IsMissing(_lastPosition)) {
    _lastPosition = point;
    _lastMoveTime = _sliceTime;
    return;
  }
  const float step = glm::distance(_lastPosition, point);
  if (!(step > 0.0f)) {
    if (_sliceTime - _lastMoveTime > kMaxEventGap) _currentSpeed = 0.0f;
    return;
  }
  // Over the time since the cursor last moved, for the same reason as on the screen.
  const float time = _sliceTime - _lastMoveTime;
  if (!(time > 0.0f)) return;
  _totalDistanceTraveled += step;
  _currentSpeed = step / time;
  if (FastEnough() && step > 0.001f && _totalDistanceTraveled >= minCutDistance)
    DetectEnemiesAlongPath(_lastPosition, point);
  _lastPosition = point;
  _lastMoveTime = _sliceTime;
}

bool CutPatternDetector::IsValidCutMovement() const { return FastEnough() && _totalDistanceTraveled >= minCutDistance; }

void CutPatternDetector::DetectEnemiesAlongPath(engine::Vec3 start, engine::Vec3 end) {
  if (!(interpolationStep > 0.0f)) return;
  const double steps = std::ceil(static_cast<double>(glm::distance(start, end)) / interpolationStep);
  if (!(steps >= 2.0)) return;
  auto* physics = world().Service<engine::PhysicsWorld>();
  if (!physics) return;
  // A frame's ground travel is bounded by the view; this only guards absurd values.
  const int count = static_cast<int>(std::min(steps, 1e6));
  std::vector<engine::Vec3> points;
  points.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) {
    const float k = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f);
    points.push_back(start + (end - start) * k);
  }
  // One step's cuts are made before the next step looks.
  physics->OverlapSpheres(
      points, sphereRadius,
      [this](std::size_t, const std::vector<engine::Collider*>& overlapping) { CheckEnemiesAtPosition(overlapping); },
      enemyLayer);
}

void CutPatternDetector::CheckEnemiesAtPosition(const std::vector<engine::Collider*>& overlapping) {
  for (engine::Collider* collider : overlapping) {
    // Most steps meet the enemies the steps before them cut.
    if (_enemiesHit.count(collider->object().id())) continue;
    Enemy* enemy = collider->object().Find<Enemy>();
    if (enemy && _enemiesHit.insert(enemy->object().id()).second) ProcessCutImmediate(*enemy);
  }
}

void CutPatternDetector::OnEnemyEnter(Enemy* enemy) {
  if (!_isSlicing || !enemy) return;
  if (!FastEnough() || !(_totalDistanceTraveled >= minCutDistance)) return;
  if (_enemiesHit.insert(enemy->object().id()).second) ProcessCutImmediate(*enemy);
}

void CutPatternDetector::ProcessCutImmediate(Enemy& enemy) {
  engine::Log::Info(fmt::format("CutPatternDetector: Cut on {} (speed: {:.2f})", enemy.object().name(), _currentSpeed));
  ++_cutsThisSlice;
  if (_cursorController) _cursorController->HandleEnemiesHit(EnemyList{engine::Ref<Enemy>(enemy)}, PatternType::Cut);
}

void CutPatternDetector::ProcessCut() {
  _isSlicing = false;
  if (_detectionSphere) _detectionSphere->active(false);
  _currentSpeed = 0.0f;
  _currentScreenSpeed = 0.0f;
  _totalDistanceTraveled = 0.0f;
  _enemiesHit.clear();
}

}  // namespace Game
