#include "game/bot/BotRandom.h"

#include <algorithm>
#include <cmath>

namespace Bot {

namespace {
// Keeps the bot's sequence apart from a world seeded with the same number.
constexpr std::uint64_t kSeedSalt = 0x5b07a11dULL;
}  // namespace

BotRandom::BotRandom(std::uint64_t seed) : random_(seed ^ kSeedSalt) {}

float BotRandom::Uniform(Range range) { return Uniform(range.min, range.max); }

float BotRandom::Uniform(float min, float max) { return random_.Range(min, max); }

float BotRandom::Gaussian(float standardDeviation) {
  // Box-Muller; the first draw is kept away from 0 so the logarithm is finite.
  const float u1 = std::max(random_.Value(), 1e-7f);
  const float u2 = random_.Value();
  return standardDeviation * std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
}

bool BotRandom::Chance(float probability) { return probability > 0.0f && random_.Value() < probability; }

}  // namespace Bot
