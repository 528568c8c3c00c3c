#pragma once
// What the autoplayer sees of the enemies: where each one is, where it is
// going and how fast, from watching the live registry frame after frame (the
// way a player judges a moving target), and which gesture it requires.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/level/Enemy.h"

namespace Bot {

struct SeenEnemy {
  engine::Ref<Game::Enemy> enemy;
  std::uint64_t id = 0;
  std::string name;
  Game::PatternType pattern = Game::PatternType::Tap;
  // Its feet, on the ground.
  engine::Vec3 position{0.0f};
  // Where a tap should land: the middle of its collider.
  engine::Vec3 aimPoint{0.0f};
  // World units per second, estimated from its last moves.
  engine::Vec3 velocity{0.0f};
  bool dead = false;
  bool captured = false;

  // Where it will be `seconds` from now if it keeps going.
  engine::Vec3 PositionIn(float seconds) const { return position + velocity * seconds; }
  engine::Vec3 AimPointIn(float seconds) const { return aimPoint + velocity * seconds; }
};

class EnemyWatch {
public:
  // Looks at every enemy of the registry; `now` in seconds of unscaled time.
  void Update(double now);
  const std::vector<SeenEnemy>& enemies() const { return enemies_; }

private:
  struct Track {
    engine::Vec3 position{0.0f};
    engine::Vec3 velocity{0.0f};
    double time = 0.0;
  };
  std::vector<SeenEnemy> enemies_;
  std::unordered_map<std::uint64_t, Track> tracks_;
};

}  // namespace Bot
