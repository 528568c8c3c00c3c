/*
 * Recognises a circle in the cursor's trail, at most once per slice. OnBeginSlice clears the
 * result, Detect looks for a self-crossing while the slice runs, and OnEndSlice tries the looser
 * test for a stroke whose ends merely come close. Both routes end in Recognise, which fits a
 * circle, collects the enemies inside it and starts the capture and cooldown routines. The flag
 * _circleFormedThisSlice keeps the second route from firing after the first.
 */
#include "game/gestures/CirclePatternDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "game/gestures/SegmentCrossing.h"
#include "game/level/Enemy.h"

namespace Game {

namespace {

// A little over the trail's vertex spacing keeps most segments in one or two cells.
constexpr float kCellsPerVertexSpacing = 4.0f;

}  // namespace

void CirclePatternDetector::OnCreate() {
  _trail = object().FindInChildren<engine::TrailRenderer>(true);
  _cursorController = Find<CursorController>();
  // Cells are four vertex spacings wide: a spacing of 0.1 gives cells of 0.4. The floor of 0.001
  // keeps the cell size above zero when the trail has no minimum spacing.
  if (_trail) _crossings.cellSize(std::max(_trail->minVertexDistance, 0.001f) * kCellsPerVertexSpacing);
}

void CirclePatternDetector::OnStart() {
  // The controller picks its camera in its own OnCreate, so it is asked for it here and not in
  // this class's OnCreate.
  if (_cursorController) _cam = _cursorController->GetCamera();
}

void CirclePatternDetector::OnBeginSlice() {
  _circleFormedThisSlice = false;
  _circleKind.reset();
}

void CirclePatternDetector::Detect() {
  if (!_trail || _circleFormedThisSlice || !_canDetectCircle) return;
  _points = GetTrailPoints();
  // Two segments that share no point need four vertices. A trail this short also means a new or
  // cleared stroke, so crossings remembered from the previous one are dropped.
  if (_points.size() < 4) {
    _crossings.Reset();
    return;
  }
  if (!_crossings.Update(_points)) return;
  // A swipe there and back, or a brace's cusp, crosses itself too; a crossing
  // counts once the trail lies round enough on its own scale. Until the
  // crossing expires it is looked at again each frame, as the stroke goes on.
  if (!RoundOnItsOwnScale(_points, CalculateCenterAndRadius(_points))) return;

  _circleFormedThisSlice = true;
  engine::Log::Info("Forme de cercle fermée détectée !");
  Recognise(CircleKind::Closed, _points);
}

void CirclePatternDetector::OnEndSlice() {
  if (_circleFormedThisSlice) return;
  std::vector<engine::Vec3> points = GetTrailPoints();
  if (points.size() < 10) return;
  // Written as a negated less-than, so a distance that is not a number is turned away as well.
  if (!(glm::distance(points.front(), points.back()) < closureDistanceTolerance)) return;
  TryDetectUnclosedCircle(points);
}

void CirclePatternDetector::TryDetectUnclosedCircle(const std::vector<engine::Vec3>& points) {
  const Circle fit = CalculateCenterAndRadius(points);
  // The fixed limits in world units come first, then the limits relative to the stroke's own size,
  // then the sweep, which rules out a short arc. All must hold.
  const bool round = fit.radius >= minimumRadius &&
                     CalculateRadiusVariance(points, fit.center, fit.radius) < shapeCircularityTolerance &&
                     RoundOnItsOwnScale(points, fit) && CalculateTotalAngle(points, fit.center) >= minimumAngleCoverage;
  if (round) {
    _circleFormedThisSlice = true;
    Recognise(CircleKind::Unclosed, points);
  }
  // The trail goes whether or not a circle was found; the points were copied out beforehand, so
  // the capture line can still use them.
  if (_trail) _trail->Clear();
}

bool CirclePatternDetector::RoundOnItsOwnScale(const std::vector<engine::Vec3>& points, const Circle& fit) const {
  if (points.empty()) return false;
  // With a fitted radius of 2 and a gap limit of 0.5, the ends may lie up to 0.5 * 4 = 2 units
  // apart.
  const float diameter = 2.0f * fit.radius;
  if (maximumGapPerDiameter > 0.0f && glm::distance(points.front(), points.back()) > maximumGapPerDiameter * diameter)
    return false;
  if (maximumRadiusSpread > 0.0f &&
      std::sqrt(CalculateRadiusVariance(points, fit.center, fit.radius)) > maximumRadiusSpread * fit.radius)
    return false;
  return true;
}

void CirclePatternDetector::Recognise(CircleKind kind, std::vector<engine::Vec3> points) {
  _circleKind = kind;
  // The fit and the enemy list are made before the points are moved into the routine, which leaves
  // the local vector unusable. The enemies are therefore those inside at the moment of
  // recognition, not when the line has shrunk.
  const Circle fit = CalculateCenterAndRadius(points);
  EnemyList enemies = GetEnemiesInCircle(fit.center, fit.radius);
  StartRoutine(AnimateAndShrinkCircle(std::move(points), fit.center, fit.radius, std::move(enemies)));
  StartRoutine(CircleDetectionCooldown());
}

std::vector<engine::Vec3> CirclePatternDetector::GetTrailPoints() const {
  return _trail ? _trail->GetPositions() : std::vector<engine::Vec3>{};
}

bool CirclePatternDetector::CheckTrailIntersection(const std::vector<engine::Vec3>& points) {
  const std::size_t n = points.size();
  // The inner loop starts two segments on, because neighbouring segments share an endpoint and
  // would count as touching.
  for (std::size_t i = 0; i + 3 < n; ++i)
    for (std::size_t j = i + 2; j + 1 < n; ++j)
      if (Game::DoSegmentsIntersect(points[i], points[i + 1], points[j], points[j + 1])) return true;
  return false;
}

bool CirclePatternDetector::DoSegmentsIntersect(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4) {
  return Game::DoSegmentsIntersect(p1, p2, p3, p4);
}

CirclePatternDetector::Circle CirclePatternDetector::CalculateCenterAndRadius(const std::vector<engine::Vec3>& points) {
  Circle fit;
  if (points.empty()) return fit;
  for (const engine::Vec3& p : points) fit.center += p;
  fit.center /= static_cast<float>(points.size());
  for (const engine::Vec3& p : points) fit.radius += glm::distance(p, fit.center);
  fit.radius /= static_cast<float>(points.size());
  return fit;
}

float CirclePatternDetector::CalculateRadiusVariance(const std::vector<engine::Vec3>& points, engine::Vec3 center,
                                                     float radius) {
  if (points.empty()) return 0.0f;
  float sum = 0.0f;
  for (const engine::Vec3& p : points) {
    const float d = glm::distance(p, center) - radius;
    sum += d * d;
  }
  // Distances of 1 and 3 about a radius of 2 give (1 + 1) / 2 = 1, in square units.
  return sum / static_cast<float>(points.size());
}

float CirclePatternDetector::CalculateTotalAngle(const std::vector<engine::Vec3>& points, engine::Vec3 center) {
  constexpr float kRadiansToDegrees = 57.29578f;
  const auto normalised = [](engine::Vec3 v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : engine::Vec3(0.0f);
  };
  float total = 0.0f;
  // Each step adds its angle as seen from the centre, whichever way it turns, so going back and
  // forth adds up too. Three sides of a square give about 3 * 90 = 270 degrees.
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const engine::Vec3 a = normalised(points[k] - center);
    const engine::Vec3 b = normalised(points[k + 1] - center);
    const float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // A point on the centre has no direction and was normalised to zero; its steps are skipped to
    // avoid dividing by zero. The clamp below keeps rounding from pushing the cosine outside
    // acos's range.
    if (den < 1e-15f) continue;
    total += std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)) * kRadiansToDegrees;
  }
  return total;
}

EnemyList CirclePatternDetector::GetEnemiesInCircle(engine::Vec3 center, float radius) const {
  EnemyList inside;
  if (!_cam) {
    engine::Log::Error("CirclePatternDetector: no camera to find the enemies inside the circle");
    return inside;
  }
  const engine::Vec3 c = _cam->WorldToScreen(center);
  // The radius is converted to screen units by projecting a second point one radius along world x
  // and measuring how far apart the two land. Depth is left out of both distances.
  const engine::Vec3 e = _cam->WorldToScreen(center + engine::Vec3(radius, 0.0f, 0.0f));
  const float screenRadius = glm::distance(engine::Vec2(c), engine::Vec2(e));
  for (Enemy* enemy : Enemy::Enemies) {
    if (!enemy->alive()) continue;
    const engine::Vec3 p = _cam->WorldToScreen(enemy->node().position());
    if (glm::distance(engine::Vec2(c), engine::Vec2(p)) <= screenRadius) inside.emplace_back(enemy);
  }
  return inside;
}

}  // namespace Game
