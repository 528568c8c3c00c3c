// The routines a recognised circle starts (CirclePatternDetector): the
// capture sequence, with the line that morphs from the stroke into a circle
// and shrinks onto the captured enemies, and the detection cooldown.

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/line_style.h"
#include "engine/render/trail_renderer.h"
#include "game/gestures/CirclePatternDetector.h"
#include "game/level/Enemy.h"

namespace Game {

namespace {

// Destroys the capture line's object when the sequence ends, or when it is
// cut short because the detector went, so no line is left behind.
class LineObjectGuard {
public:
  explicit LineObjectGuard(engine::SceneObject& object) : object_(&object) {}
  ~LineObjectGuard() {
    if (object_) object_->world().Destroy(*object_);
  }
  LineObjectGuard(const LineObjectGuard&) = delete;
  LineObjectGuard& operator=(const LineObjectGuard&) = delete;

private:
  engine::Ref<engine::SceneObject> object_;
};

}  // namespace

engine::Routine CirclePatternDetector::AnimateAndShrinkCircle(std::vector<engine::Vec3> initialPoints,
                                                              engine::Vec3 circleCenter, float circleRadius,
                                                              EnemyList capturedEnemies) {
  if (_cursorController) _cursorController->HandleEnemiesCaptured(capturedEnemies, PatternType::Circle);

  engine::SceneObject& animated = world().CreateObject("AnimatedCircle");
  const LineObjectGuard guard(animated);
  engine::LineRenderer& lr = SetupLineRenderer(animated, initialPoints);
  const engine::Vec3 targetCenter = CalculateTargetCenter(capturedEnemies, circleCenter);

  co_await AnimateCircleShrink(engine::Ref<engine::LineRenderer>(lr), initialPoints, circleCenter, circleRadius,
                               targetCenter);

  if (!capturedEnemies.empty() && _cursorController)
    _cursorController->HandleEnemiesHit(capturedEnemies, PatternType::Circle);
}

engine::LineRenderer& CirclePatternDetector::SetupLineRenderer(engine::SceneObject& object,
                                                               const std::vector<engine::Vec3>& points) const {
  auto& lr = object.Attach<engine::LineRenderer>();
  if (_trail) {
    // The trail's own copy is shared rather than pointed into, so the line
    // keeps its look even if the trail goes first.
    if (_trail->ownedMaterial()) {
      lr.AdoptMaterial(_trail->ownedMaterial());
    } else {
      lr.material(_trail->material());
    }
    // The whole look, width multiplier and texture settings included: the
    // skin sets those, and without them the line is a band many times wider.
    static_cast<engine::LineStyle&>(lr) = static_cast<const engine::LineStyle&>(*_trail);
  }
  lr.useWorldSpace = true;
  lr.positionCount(static_cast<int>(points.size()));
  lr.SetPositions(points);
  lr.loop = true;
  return lr;
}

engine::Vec3 CirclePatternDetector::CalculateTargetCenter(const EnemyList& enemies, engine::Vec3 fallback) {
  if (enemies.empty()) return fallback;
  engine::Vec3 sum(0.0f);
  int counted = 0;
  for (const engine::Ref<Enemy>& enemy : enemies) {
    if (!enemy) continue;
    sum += enemy->node().position();
    ++counted;
  }
  return counted > 0 ? sum / static_cast<float>(counted) : fallback;
}

engine::Routine CirclePatternDetector::AnimateCircleShrink(engine::Ref<engine::LineRenderer> lr,
                                                           std::vector<engine::Vec3> initialPoints,
                                                           engine::Vec3 startCenter, float startRadius,
                                                           engine::Vec3 targetCenter) {
  constexpr float kDegreesToRadians = 0.017453292f;
  const std::size_t n = initialPoints.size();
  std::vector<engine::Vec3> current(n);
  float elapsed = 0.0f;
  while (elapsed < circleAnimationDuration) {
    elapsed += world().time().frameTime();
    const float t = std::clamp(elapsed / circleAnimationDuration, 0.0f, 1.0f);
    const float s = std::clamp(3.0f * t * t - 2.0f * t * t * t, 0.0f, 1.0f);
    const float radius = startRadius * (1.0f - s);
    const engine::Vec3 center = startCenter + (targetCenter - startCenter) * s;
    const engine::Vec3 right = _cam ? _cam->right() : engine::Vec3(1.0f, 0.0f, 0.0f);
    const engine::Vec3 up = _cam ? _cam->up() : engine::Vec3(0.0f, 1.0f, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
      const float angle = (static_cast<float>(i) / static_cast<float>(n)) * 360.0f * kDegreesToRadians;
      const engine::Vec3 goal = center + right * (radius * std::cos(angle)) + up * (radius * std::sin(angle));
      current[i] = initialPoints[i] + (goal - initialPoints[i]) * s;
    }
    if (!lr) co_return;
    lr->SetPositions(current);
    co_await engine::NextFrame{};
  }
}

engine::Routine CirclePatternDetector::CircleDetectionCooldown() {
  _canDetectCircle = false;
  if (_trail) _trail->emitting = false;
  co_await engine::EndOfFrame{};
  if (_trail) _trail->Clear();
  co_await engine::Seconds{kCooldownSeconds};
  _canDetectCircle = true;
  if (_trail && _cursorController && _cursorController->IsSlicing()) _trail->emitting = true;
}

}  // namespace Game
