#pragma once
// One seedable generator per world. The algorithm is fixed (not std::'s
// distributions), so a seed gives the same numbers on every platform.

#include <cstdint>
#include <string>

namespace engine {

class Random {
public:
  explicit Random(std::uint64_t seed = 0);

  void Seed(std::uint64_t seed);

  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both ends included; the arguments may come in either order.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  float Value();
  // 32 lowercase hexadecimal digits.
  std::string Guid();

  std::uint64_t NextU64();

  // How float draws use a 64-bit draw: its top 24 bits, k, give k / (2^24 - 1),
  // so 0 and 1 are both reached, each with probability 2^-24.
  static float UnitFromBits(std::uint64_t bits);

private:
  std::uint64_t state_[4]{};
};

// The generator of the world that is running, for code that has no world at
// hand. Until a world sets one it is a process-wide generator seeded with 0.
Random& CurrentRandom();
// Called by the world; nullptr goes back to the process-wide generator.
void SetCurrentRandom(Random* random);

}  // namespace engine
