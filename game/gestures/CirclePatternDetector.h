#pragma once
// The circle gesture, read from the cursor's trail: a closed circle when the
// trail crosses itself during a slice, an unclosed one at release when the
// trail's ends are close and its points lie near a circle that they sweep
// far enough around. On recognition the enemies inside the circle as seen on
// the screen are captured at once, and hit when the capture line, which
// morphs from the stroke into a circle and shrinks onto them, has collapsed
// (circleAnimationDuration later). A cooldown then keeps the closed test off
// for half a second.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/GestureLog.h"
#include "game/gestures/TrailCrossingIndex.h"

namespace engine {
class Camera;
class LineRenderer;
class SceneObject;
class TrailRenderer;
}  // namespace engine

namespace Game {

class CirclePatternDetector : public engine::Component {
public:
  // Seconds; the shrink of the capture line.
  float circleAnimationDuration = 0.5f;
  // World units; the unclosed test needs the trail's ends closer than this.
  float closureDistanceTolerance = 1.0f;
  // Square world units; the unclosed test needs the radius variance below this.
  float shapeCircularityTolerance = 0.5f;
  // World units; the unclosed test needs a mean radius of at least this.
  float minimumRadius = 0.5f;
  // Degrees; the unclosed test needs at least this total swept angle.
  float minimumAngleCoverage = 270.0f;
  // Two tests on the stroke's own scale, so they hold for a stroke drawn
  // large as for one drawn small, taken by both the closed and the unclosed
  // test; 0 leaves a test off. The trail's ends may lie at most this part of
  // the fitted circle's diameter apart (a question mark's ends lie farther
  // apart than a loop's, and a brace's cusp crosses far from its start)...
  float maximumGapPerDiameter = 0.0f;
  // ...and the points' distances to the centre may spread by at most this
  // part of the radius (their standard deviation over the mean radius: a
  // line swiped there and back spreads by 58%, a drawn loop by a fraction
  // of that).
  float maximumRadiusSpread = 0.0f;

  // Seconds of scaled time the closed test stays off after a recognition.
  static constexpr float kCooldownSeconds = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("circleAnimationDuration", circleAnimationDuration);
    v("closureDistanceTolerance", closureDistanceTolerance);
    v("shapeCircularityTolerance", shapeCircularityTolerance);
    v("minimumRadius", minimumRadius);
    v("minimumAngleCoverage", minimumAngleCoverage);
    v("maximumGapPerDiameter", maximumGapPerDiameter);
    v("maximumRadiusSpread", maximumRadiusSpread);
  }

  struct Circle {
    engine::Vec3 center{0.0f};
    float radius = 0.0f;
  };

  void OnCreate() override;
  void OnStart() override;

  bool CircleFormedThisSlice() const { return _circleFormedThisSlice; }
  // Which rule recognised this slice's circle, if one did.
  std::optional<CircleKind> circleKindThisSlice() const { return _circleKind; }
  bool canDetectCircle() const { return _canDetectCircle; }

  void OnBeginSlice();
  // The closed-circle test, every frame of a slice.
  void Detect();
  // The unclosed-circle test, at release.
  void OnEndSlice();

  std::vector<engine::Vec3> GetTrailPoints() const;
  // Whether any two non-adjacent segments of the polyline cross (on x, y),
  // pair by pair: the reference the incremental test must agree with.
  static bool CheckTrailIntersection(const std::vector<engine::Vec3>& points);
  static bool DoSegmentsIntersect(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4);
  // Centre: the mean of the points; radius: their mean distance to it.
  static Circle CalculateCenterAndRadius(const std::vector<engine::Vec3>& points);
  static float CalculateRadiusVariance(const std::vector<engine::Vec3>& points, engine::Vec3 center, float radius);
  // Degrees, unsigned, summed over consecutive points about `center`.
  static float CalculateTotalAngle(const std::vector<engine::Vec3>& points, engine::Vec3 center);

  // The live enemies whose screen positions lie within the circle as the
  // camera shows it, in registry order.
  EnemyList GetEnemiesInCircle(engine::Vec3 center, float radius) const;

  // The capture sequence and the detection cooldown.
  engine::Routine AnimateAndShrinkCircle(std::vector<engine::Vec3> initialPoints, engine::Vec3 circleCenter,
                                         float circleRadius, EnemyList capturedEnemies);
  engine::Routine CircleDetectionCooldown();

private:
  void TryDetectUnclosedCircle(const std::vector<engine::Vec3>& points);
  // The tests on the stroke's own scale (maximumGapPerDiameter,
  // maximumRadiusSpread), which the closed and unclosed tests share.
  bool RoundOnItsOwnScale(const std::vector<engine::Vec3>& points, const Circle& fit) const;
  void Recognise(CircleKind kind, std::vector<engine::Vec3> points);
  engine::LineRenderer& SetupLineRenderer(engine::SceneObject& object, const std::vector<engine::Vec3>& points) const;
  static engine::Vec3 CalculateTargetCenter(const EnemyList& enemies, engine::Vec3 fallback);
  engine::Routine AnimateCircleShrink(engine::Ref<engine::LineRenderer> lr, std::vector<engine::Vec3> initialPoints,
                                      engine::Vec3 startCenter, float startRadius, engine::Vec3 targetCenter);

  engine::Ref<engine::Camera> _cam;
  engine::Ref<engine::TrailRenderer> _trail;
  engine::Ref<CursorController> _cursorController;
  bool _canDetectCircle = true;
  bool _circleFormedThisSlice = false;
  std::optional<CircleKind> _circleKind;
  // The closed test, incremental over the frames of a slice.
  TrailCrossingIndex _crossings;
  std::vector<engine::Vec3> _points;
};

}  // namespace Game
