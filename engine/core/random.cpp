/*
 * Generates repeatable random integers, floats and hex ids from a 256-bit state that Seed fills
 * and NextU64 advances. Every draw goes through NextU64, so the order and number of calls decide
 * the results that follow. A process-wide atomic pointer selects the generator CurrentRandom
 * returns, with a lazily built one seeded with 0 when it is null.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {
namespace {

// splitmix64 turns any seed, 0 included, into a well-mixed xoshiro state.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t kUnitSteps = (1ull << 24) - 1;

std::atomic<Random*> currentRandom{nullptr};

Random& FallbackRandom() {
  static Random fallback(0);
  return fallback;
}

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
  // SplitMix64 advances seed through its reference, so the four words differ.
  for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

// xoshiro256**.
std::uint64_t Random::NextU64() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range takes no draw, so the state stays as it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, as the difference can pass the int range: INT_MIN to INT_MAX spans 2^32 - 1.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
  // Reject the lowest 2^64 mod span draws so every value is equally likely.
  const std::uint64_t threshold = (0 - span) % span;
  // With a span of 10 the threshold is 6, so draws 0 to 5 are redrawn and the rest divide evenly
  // among the ten remainders.
  std::uint64_t draw = NextU64();
  while (draw < threshold) draw = NextU64();
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::UnitFromBits(std::uint64_t bits) {
  return static_cast<float>(static_cast<double>(bits >> 40) / static_cast<double>(kUnitSteps));
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  const double t = static_cast<double>(NextU64() >> 40) / static_cast<double>(kUnitSteps);
  // This form gives min at t = 0 and max at t = 1 exactly; it runs in double
  // so that ranges as wide as the whole float line do not overflow.
  const auto value = static_cast<float>((1.0 - t) * static_cast<double>(min) + t * static_cast<double>(max));
  // Keeps rounding from carrying the result past either end.
  return std::clamp(value, min, max);
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::string Random::Guid() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string guid(32, '0');
  for (int half = 0; half < 2; ++half) {
    std::uint64_t bits = NextU64();
    for (int i = 0; i < 16; ++i) {
      // Lowest four bits first, so each half shows its number's hex digits reversed.
      guid[static_cast<std::size_t>(half * 16 + i)] = kHex[bits & 0xF];
      bits >>= 4;
    }
  }
  return guid;
}

Random& CurrentRandom() {
  Random* random = currentRandom.load(std::memory_order_acquire);
  return random != nullptr ? *random : FallbackRandom();
}

// Stores the pointer without taking ownership; the generator must stay alive until another pointer
// or nullptr replaces it.
void SetCurrentRandom(Random* random) { currentRandom.store(random, std::memory_order_release); }

}  // namespace engine
