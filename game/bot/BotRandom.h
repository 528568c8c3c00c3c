#pragma once
// The autoplayer's own noise. It never draws from the world's generator, so
// a run it played and the replay of its recording spawn the same enemies.

#include <cstdint>

#include "engine/core/random.h"
#include "game/bot/BotSkill.h"

namespace Bot {

class BotRandom {
public:
  explicit BotRandom(std::uint64_t seed);

  float Uniform(Range range);
  float Uniform(float min, float max);
  // Normally distributed with mean 0.
  float Gaussian(float standardDeviation);
  bool Chance(float probability);

private:
  engine::Random random_;
};

}  // namespace Bot
