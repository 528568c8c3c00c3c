#pragma once
// The cut gesture: a fast stroke through enemies, measured on the ground.
// Every frame of a slice the cursor is projected along the camera ray onto
// the level plane y = projectionPlaneY; once the path since the press is
// long enough, a frame that moves fast enough samples its segment with
// overlap queries on the enemy layers, and the trigger sphere
// "CutDetectionSphere" (a child, following the ground point, its collider on
// only while the movement qualifies) catches enemies walking into it. Each
// enemy is cut at most once per slice and handed at once to the cursor
// controller with the Cut pattern.
//
// CutSphereCollisionDetector is the relay on the sphere that forwards
// trigger entries.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"

namespace engine {
class Camera;
class SphereCollider;
}  // namespace engine

namespace Game {

class CursorController;
class CutPatternDetector;
class Enemy;

class CutSphereCollisionDetector : public engine::Component {
public:
  void Initialize(CutPatternDetector* detector) { _cutDetector = detector; }
  void OnOverlapBegin(engine::Collider& other) override;

private:
  engine::Ref<CutPatternDetector> _cutDetector;
};

class CutPatternDetector : public engine::Component {
public:
  // World height of the level ground plane.
  float projectionPlaneY = 0.15f;
  // World units; the detection sphere and each sampling query.
  float sphereRadius = 0.5f;
  // World units per second on the ground plane.
  float minSpeedForCut = 1.0f;
  // The same on the screen: the cursor's speed in lengths of the screen's
  // shorter side per second, so a flick cuts and a slow, deliberate drag
  // does not, whatever the camera and screen; 0 leaves this test off.
  float minScreenSpeedForCut = 0.0f;
  // World units of ground path since the press before anything is cut.
  float minCutDistance = 0.5f;
  // World units between path samples.
  float interpolationStep = 0.05f;
  // The layers the sampling queries look at; empty leaves cutting to the sphere.
  engine::LayerMask enemyLayer;

  template <class V>
  void Fields(V& v) {
    v("projectionPlaneY", projectionPlaneY);
    v("sphereRadius", sphereRadius);
    v("minSpeedForCut", minSpeedForCut);
    v("minScreenSpeedForCut", minScreenSpeedForCut);
    v("minCutDistance", minCutDistance);
    v("interpolationStep", interpolationStep);
    v("enemyLayer", enemyLayer);
  }

  void OnCreate() override;
  void OnStart() override;

  void OnBeginSlice();
  void AddPoint(engine::Vec3 point);
  // Ends the slice's cut state; nothing is cut here.
  void ProcessCut();
  // Ends the slice's cut state at a release in which a circle formed, the
  // same way, so nothing is left waiting in the resting sphere.
  void Retire() { ProcessCut(); }
  // From the relay.
  void OnEnemyEnter(Enemy* enemy);

  engine::Vec3 ProjectOntoPlane(engine::Vec3 point) const;
  bool IsValidCutMovement() const;

  bool isSlicing() const { return _isSlicing; }
  float currentSpeed() const { return _currentSpeed; }
  float totalDistanceTraveled() const { return _totalDistanceTraveled; }
  // Enemies handed over as cut since the last press.
  int cutsThisSlice() const { return _cutsThisSlice; }
  engine::SceneObject* detectionSphere() const { return _detectionSphere.get(); }

private:
  void CreateDetectionSphere();
  void UpdateMovement(engine::Vec3 point);
  void UpdateScreenSpeed(engine::Vec3 point);
  // Both speed limits met this frame.
  bool FastEnough() const;
  // Cuts every enemy a sphere meets at steps along the path, in the order met.
  void DetectEnemiesAlongPath(engine::Vec3 start, engine::Vec3 end);
  // One step's part: the colliders the sphere at that step overlaps, in the
  // order the query gave them.
  void CheckEnemiesAtPosition(const std::vector<engine::Collider*>& overlapping);
  void ProcessCutImmediate(Enemy& enemy);

  engine::Ref<CursorController> _cursorController;
  engine::Ref<engine::Camera> _cam;
  engine::Ref<engine::SceneObject> _detectionSphere;
  engine::Ref<engine::SphereCollider> _sphereCollider;
  // By scene-object id, which no later enemy can share.
  std::unordered_set<std::uint64_t> _enemiesHit;
  bool _isSlicing = false;
  engine::Vec3 _lastPosition{0.0f};
  float _currentSpeed = 0.0f;
  // Seconds of play since the press, and when the ground point last moved.
  float _sliceTime = 0.0f;
  float _lastMoveTime = 0.0f;
  // Screen lengths per second (see minScreenSpeedForCut), from the cursor's
  // screen points at which it moved, over at least this long: three frames
  // at 60 a second, with room for the clock's rounding.
  static constexpr float kScreenSpeedWindow = 2.5f / 60.0f;
  // Longer than the gap between any pointer's moves: a cursor still for
  // longer has stopped and has no speed.
  static constexpr float kMaxEventGap = 0.1f;
  struct ScreenSample {
    engine::Vec2 point;
    float time;
  };
  float _currentScreenSpeed = 0.0f;
  std::vector<ScreenSample> _recentScreen;
  float _totalDistanceTraveled = 0.0f;
  int _cutsThisSlice = 0;
};

}  // namespace Game
