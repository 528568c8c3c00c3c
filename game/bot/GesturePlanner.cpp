#include "game/bot/GesturePlanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/bot/UiTargets.h"

namespace Bot {

namespace {

// Strokes keep this fraction of the screen's size away from its edges.
constexpr float kEdgeMargin = 0.03f;
// After a circle closes, its capture takes half a second to hit.
constexpr double kCircleSettle = 0.9;
constexpr double kStrikeSettle = 0.35;

bool OnScreen(engine::Vec2 p) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  return p.x >= w * kEdgeMargin && p.x <= w * (1.0f - kEdgeMargin) && p.y >= h * kEdgeMargin &&
         p.y <= h * (1.0f - kEdgeMargin);
}

// The point on screen, or none when it is behind the camera.
std::optional<engine::Vec2> Project(const engine::Camera& camera, engine::Vec3 world) {
  const engine::Vec3 s = camera.WorldToScreen(world);
  if (s.z <= 0.0f) return std::nullopt;
  return engine::Vec2(s.x, s.y);
}

Game::PatternType OtherPattern(Game::PatternType pattern, BotRandom& random) {
  // One of the other two, each as likely: a fourth gesture needs a new draw.
  constexpr int kPatterns = static_cast<int>(engine::EnumCount<Game::PatternType>());
  static_assert(kPatterns == 3, "the draw below picks one of two other gestures");
  const int shift = random.Chance(0.5f) ? 1 : 2;
  return static_cast<Game::PatternType>((static_cast<int>(pattern) + shift) % kPatterns);
}

}  // namespace

engine::Vec2 GesturePlanner::AimNoise() {
  const float sd = skill_.aimNoise * PixelScale();
  return {random_.Gaussian(sd), random_.Gaussian(sd)};
}

bool GesturePlanner::Playable(const engine::World& world, const Stroke& stroke) const {
  if (stroke.points.empty()) return false;
  for (const StrokePoint& p : stroke.points)
    if (!OnScreen(p.position)) return false;
  return !IsOverControl(world, stroke.points.front().position) && !IsOverControl(world, stroke.points.back().position);
}

std::optional<PlannedGesture> GesturePlanner::Plan(const engine::World& world, const engine::Camera& camera,
                                                   const std::vector<SeenEnemy>& enemies, const GestureTuning& tuning,
                                                   double now, engine::Vec2 pointer) {
  std::erase_if(busyUntil_, [now](const auto& entry) { return entry.second <= now; });

  // Nearest to the pointer first: the hand moves least.
  std::vector<const SeenEnemy*> candidates;
  for (const SeenEnemy& enemy : enemies) {
    if (enemy.dead || busyUntil_.contains(enemy.id)) continue;
    const auto at = Project(camera, enemy.aimPoint);
    if (!at || !OnScreen(*at)) continue;
    candidates.push_back(&enemy);
  }
  auto distance = [&](const SeenEnemy* e) {
    const auto at = Project(camera, e->aimPoint);
    return glm::length(*at - pointer);
  };
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const SeenEnemy* a, const SeenEnemy* b) { return distance(a) < distance(b); });

  for (const SeenEnemy* enemy : candidates) {
    Game::PatternType pattern = enemy->pattern;
    if (random_.Chance(skill_.wrongGestureChance)) pattern = OtherPattern(pattern, random_);
    std::optional<Stroke> stroke;
    switch (pattern) {
      case Game::PatternType::Tap: stroke = PlanTap(world, camera, *enemy); break;
      case Game::PatternType::Cut: stroke = PlanCut(world, camera, *enemy, tuning); break;
      case Game::PatternType::Circle: stroke = PlanLoop(world, camera, *enemy); break;
    }
    if (!stroke) continue;
    const double settle = pattern == Game::PatternType::Circle ? kCircleSettle : kStrikeSettle;
    busyUntil_[enemy->id] = now + stroke->duration() + settle;
    return PlannedGesture{std::move(*stroke), pattern, enemy->enemy, enemy->id};
  }
  return std::nullopt;
}

std::optional<Stroke> GesturePlanner::PlanTap(const engine::World& world, const engine::Camera& camera,
                                              const SeenEnemy& enemy) {
  TapShape shape = RandomTapShape(skill_, random_, PixelScale());
  // The tap takes effect at the release.
  const auto at = Project(camera, enemy.AimPointIn(static_cast<float>(shape.hold)));
  if (!at) return std::nullopt;
  shape.at = *at + AimNoise() - shape.drift;
  Stroke stroke = TapStroke(shape);
  if (!Playable(world, stroke)) return std::nullopt;
  return stroke;
}

std::optional<Stroke> GesturePlanner::PlanCut(const engine::World& world, const engine::Camera& camera,
                                              const SeenEnemy& enemy, const GestureTuning& tuning) {
  CutShape shape = RandomCutShape(skill_, random_);
  const float runUp = random_.Uniform(skill_.cutRunUp);
  const float followThrough = random_.Uniform(skill_.cutFollowThrough);
  // The stroke passes the enemy about when it has run up, a little before
  // its middle in time.
  const float passAt = static_cast<float>(shape.duration) * runUp / (runUp + followThrough);
  engine::Vec3 centre = enemy.PositionIn(passAt);
  centre.y = tuning.groundHeight;
  const engine::Vec2 miss = AimNoise() / (40.0f * PixelScale());

  // Across its way, as a blade meets a walker, then other angles if the
  // screen's edge or a control is in the way.
  const engine::Vec3 heading = glm::length(enemy.velocity) > 1e-3f ? glm::normalize(enemy.velocity) : engine::kRight;
  const float base = std::atan2(heading.z, heading.x) + 1.5707963f + random_.Gaussian(0.35f);
  for (float turn : {0.0f, 3.1415927f, 0.5f, 3.6415927f, -0.5f, 2.6415927f, 1.0f, 4.1415927f}) {
    const float angle = base + turn;
    const engine::Vec3 d(std::cos(angle), 0.0f, std::sin(angle));
    const engine::Vec3 through = centre + engine::Vec3(miss.x, 0.0f, miss.y);
    const auto from = Project(camera, through - d * runUp);
    const auto to = Project(camera, through + d * followThrough);
    if (!from || !to) continue;
    shape.from = *from;
    shape.to = *to;
    Stroke stroke = CutStroke(shape);
    if (Playable(world, stroke)) return stroke;
  }
  return std::nullopt;
}

std::optional<Stroke> GesturePlanner::PlanLoop(const engine::World& world, const engine::Camera& camera,
                                               const SeenEnemy& enemy) {
  LoopShape shape = RandomLoopShape(skill_, random_, PixelScale());
  // The circle takes the enemies inside it when the loop closes.
  const float closesAt = static_cast<float>(shape.duration * LoopClosingFraction(shape));
  const auto at = Project(camera, enemy.PositionIn(closesAt));
  if (!at) return std::nullopt;
  shape.centre = *at + AimNoise();
  Stroke stroke = LoopStroke(shape);
  if (!Playable(world, stroke)) return std::nullopt;
  return stroke;
}

}  // namespace Bot
