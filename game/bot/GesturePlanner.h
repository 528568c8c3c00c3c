#pragma once
// Chooses the next enemy to deal with and draws the stroke its gesture needs,
// in screen space through the camera the cursor uses: a tap on it, a fast
// straight cut through it on the ground, or a loop around it. Strokes aim
// where the enemy will be when the gesture takes effect, with the skill's
// noise, and never start or end on a control.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/bot/BotRandom.h"
#include "game/bot/BotSkill.h"
#include "game/bot/EnemyWatch.h"
#include "game/bot/Stroke.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace Bot {

struct PlannedGesture {
  Stroke stroke;
  Game::PatternType pattern = Game::PatternType::Tap;
  engine::Ref<Game::Enemy> target;
  std::uint64_t targetId = 0;
};

// What the planner needs to know of the game's gesture tuning.
struct GestureTuning {
  // Height of the ground plane cuts are measured on.
  float groundHeight = 0.15f;
};

class GesturePlanner {
public:
  GesturePlanner(const SkillSettings& skill, BotRandom& random) : skill_(skill), random_(random) {}

  // The gesture for the most pressing enemy, or none when no enemy can be
  // reached. `pointer` is where the pointer was last, in screen pixels;
  // `now` in seconds of unscaled time.
  std::optional<PlannedGesture> Plan(const engine::World& world, const engine::Camera& camera,
                                     const std::vector<SeenEnemy>& enemies, const GestureTuning& tuning, double now,
                                     engine::Vec2 pointer);

private:
  std::optional<Stroke> PlanTap(const engine::World& world, const engine::Camera& camera, const SeenEnemy& enemy);
  std::optional<Stroke> PlanCut(const engine::World& world, const engine::Camera& camera, const SeenEnemy& enemy,
                                const GestureTuning& tuning);
  std::optional<Stroke> PlanLoop(const engine::World& world, const engine::Camera& camera, const SeenEnemy& enemy);
  // Whether the stroke stays on the screen and starts and ends off controls.
  bool Playable(const engine::World& world, const Stroke& stroke) const;
  engine::Vec2 AimNoise();

  SkillSettings skill_;
  BotRandom& random_;
  // Enemies already dealt with, until the unscaled time their gesture is
  // expected to have taken effect.
  std::unordered_map<std::uint64_t, double> busyUntil_;
};

}  // namespace Bot
