/*
 * Tests the seeded generator and the pointer that selects the current one. Exact sequences are
 * checked against fixed outputs or against a twin with the same seed, which must make the same
 * draws in the same order to stay in step. The range tests look at the ends, at reversed and empty
 * ranges, and at widths that overflow the argument type. The statistical tests use fixed seeds, so
 * their outcome repeats from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace engine {
namespace {

// Reference outputs of xoshiro256** seeded through splitmix64, computed with
// an independent implementation; they pin the algorithm across platforms.
TEST(Random, MatchesReferenceSequence) {
  struct Case {
    std::uint64_t seed;
    std::array<std::uint64_t, 3> draws;
  };
  for (const Case& c : {Case{0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull}},
                        Case{42, {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull}}}) {
    Random random(c.seed);
    for (std::uint64_t expected : c.draws) EXPECT_EQ(random.NextU64(), expected) << "seed " << c.seed;
  }
}

// A mix of every kind of draw, to compare generators with.
std::vector<std::string> DrawMix(Random& random) {
  // Draws are kept as text so that ints, floats and guids fit in one list that can be compared
  // whole.
  std::vector<std::string> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(std::to_string(random.Range(-100, 100)));
    out.push_back(std::to_string(random.Range(-2.5f, 7.0f)));
    out.push_back(std::to_string(random.Value()));
    out.push_back(random.Guid());
  }
  return out;
}

TEST(Random, SameSeedSameDrawsAndReseedingStartsOver) {
  Random a(1234);
  Random b(1234);
  const std::vector<std::string> first = DrawMix(a);
  EXPECT_EQ(first, DrawMix(b));

  Random other(1235);
  EXPECT_NE(first, DrawMix(other));

  // The generator is 50 rounds into its sequence here, so a match shows that seeding discards all
  // earlier state.
  a.Seed(1234);
  EXPECT_EQ(first, DrawMix(a));
}

struct IntRangeCase {
  int min;
  int maxExclusive;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const IntRangeCase& c, std::ostream* os) { *os << "[" << c.min << ", " << c.maxExclusive << ")"; }

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInsideAndExcludesTheTop) {
  const auto [min, max] = GetParam();
  Random random(7);
  // Computed in 64 bits, because the range from INT_MIN to INT_MAX spans 4294967295 values, which
  // does not fit in an int.
  const std::int64_t span = static_cast<std::int64_t>(max) - min;
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    const int value = random.Range(min, max);
    ASSERT_GE(value, min);
    ASSERT_LT(value, max);
    // Only ranges of up to 16 values are tracked. With 20000 draws each of those values is
    // practically certain to appear, while larger ranges could not be covered.
    if (span <= 16) seen.insert(value);
  }
  if (span <= 16) {
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), span) << "every value should come up";
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2}, IntRangeCase{-3, 4},
                                           IntRangeCase{10, 26}, IntRangeCase{INT_MAX - 3, INT_MAX},
                                           IntRangeCase{INT_MIN, INT_MIN + 5}, IntRangeCase{INT_MIN, INT_MAX},
                                           IntRangeCase{-1000000, 1000000000}));

TEST(Random, EmptyOrInvertedIntRangeReturnsMin) {
  Random random(3);
  for (const IntRangeCase c :
       {IntRangeCase{5, 5}, IntRangeCase{5, 2}, IntRangeCase{INT_MAX, INT_MIN}, IntRangeCase{-1, -1}}) {
    // When the top is not above min there is nothing to draw from, and min comes back: {5, 2}
    // gives 5.
    EXPECT_EQ(random.Range(c.min, c.maxExclusive), c.min) << c.min << ", " << c.maxExclusive;
  }
}

TEST(Random, FloatRangeStaysInsideEitherWayRound) {
  Random random(11);
  struct Case {
    float a, b;
  };
  // Covers a reversed pair, a range of zero width, and one whose width of 6.8e38 is beyond the
  // largest float, so a plain max - min would become infinite.
  for (const Case c : {Case{0.0f, 1.0f}, Case{1.0f, 3.0f}, Case{3.0f, 1.0f}, Case{-1e6f, 2e-3f},
                       Case{-3.4e38f, 3.4e38f}, Case{0.25f, 0.25f}}) {
    const float lo = std::min(c.a, c.b);
    const float hi = std::max(c.a, c.b);
    for (int i = 0; i < 20000; ++i) {
      const float value = random.Range(c.a, c.b);
      ASSERT_GE(value, lo) << c.a << ".." << c.b;
      // Unlike the int version, the float range includes its upper end.
      ASSERT_LE(value, hi) << c.a << ".." << c.b;
    }
  }
  EXPECT_EQ(random.Range(0.25f, 0.25f), 0.25f);
}

TEST(Random, UnitMappingReachesBothEnds) {
  EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
  // The 24-bit step is divided by 16777215, its largest value, so all ones give exactly 1.
  EXPECT_EQ(Random::UnitFromBits(~0ull), 1.0f);
  // Only the top 24 bits count.
  EXPECT_EQ(Random::UnitFromBits((1ull << 40) - 1), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(0xFFFFFFull << 40), 1.0f);
  // Bit 63 alone leaves 0x800000, or 8388608, in the top 24 bits, which lands just above one half.
  EXPECT_FLOAT_EQ(Random::UnitFromBits(1ull << 63), 8388608.0f / 16777215.0f);

  // Value() is that mapping applied to the next draw.
  Random a(5);
  Random b(5);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Value(), Random::UnitFromBits(b.NextU64()));
}

TEST(Random, FloatRangeReturnsExactEndsOnExtremeDraws) {
  // Find where one sequence draws the lowest and the highest 24-bit step, then
  // replay a twin generator up to those draws through the public float API.
  Random scout(2024);
  std::int64_t lowAt = -1;
  std::int64_t highAt = -1;
  // A given 24-bit step turns up about once in 2^24 draws. The limit of 2^28 allows for roughly 16
  // occurrences and keeps the loop from running on if one never comes.
  for (std::int64_t i = 0; (lowAt < 0 || highAt < 0) && i < (std::int64_t{1} << 28); ++i) {
    const std::uint64_t step = scout.NextU64() >> 40;
    if (step == 0 && lowAt < 0) lowAt = i;
    if (step == 0xFFFFFF && highAt < 0) highAt = i;
  }
  ASSERT_GE(lowAt, 0);
  ASSERT_GE(highAt, 0);

  // Skips index draws so that Range() consumes the very draw found by the scout. This relies on a
  // float Range() taking one NextU64().
  const auto drawAt = [](std::int64_t index, float min, float max) {
    Random twin(2024);
    for (std::int64_t i = 0; i < index; ++i) twin.NextU64();
    return twin.Range(min, max);
  };
  EXPECT_EQ(drawAt(lowAt, 0.1f, 0.7f), 0.1f);
  EXPECT_EQ(drawAt(highAt, 0.1f, 0.7f), 0.7f);
  // The highest draw gives the larger end, not the second argument, so the order of the arguments
  // does not matter.
  EXPECT_EQ(drawAt(highAt, 0.7f, 0.1f), 0.7f);
  EXPECT_EQ(drawAt(lowAt, -3.4e38f, 3.4e38f), -3.4e38f);
  EXPECT_EQ(drawAt(highAt, -3.4e38f, 3.4e38f), 3.4e38f);
}

TEST(Random, TinyFloatRangeGivesBothEnds) {
  const float lo = 1.0f;
  // The next float after 1, so nothing lies between the two ends and each result must be one of
  // them.
  const float hi = std::nextafter(1.0f, 2.0f);
  Random random(99);
  int low = 0;
  int high = 0;
  for (int i = 0; i < 1000; ++i) {
    const float value = random.Range(lo, hi);
    ASSERT_TRUE(value == lo || value == hi);
    (value == lo ? low : high) += 1;
  }
  // About 500 are expected on each side; 400 leaves a margin of some six standard deviations.
  EXPECT_GT(low, 400);
  EXPECT_GT(high, 400);
}

// Pearson's statistic of observed counts against equal expected counts.
double ChiSquare(const std::vector<int>& counts, int draws) {
  // For example, counts of 60 and 40 from 100 draws expect 50 each and give 100/50 + 100/50 = 4.
  const double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
  double sum = 0;
  for (int c : counts) sum += (c - expected) * (c - expected) / expected;
  return sum;
}

TEST(Random, IntDrawsAreUniform) {
  // 9 degrees of freedom: 27.88 is exceeded with probability 0.001.
  constexpr int kDraws = 100000;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    Random random(seed);
    std::vector<int> counts(10);
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(random.Range(0, 10))];
    EXPECT_LT(ChiSquare(counts, kDraws), 27.88) << "seed " << seed;
  }
}

TEST(Random, FloatDrawsAreUniform) {
  // 15 degrees of freedom: 37.70 is exceeded with probability 0.001.
  constexpr int kDraws = 100000;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    Random random(seed);
    std::vector<int> counts(16);
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      const float value = random.Range(-2.0f, 2.0f);
      sum += value;
      // Spreads -2 to 2 over 16 bins of a quarter each, so 0.5 falls in bin 10. The value 2 itself
      // can be drawn and would give 16, one past the last bin, hence the cap at 15.
      const auto bin = static_cast<std::size_t>(std::min(15.0f, (value + 2.0f) * 4.0f));
      ++counts[bin];
    }
    EXPECT_LT(ChiSquare(counts, kDraws), 37.70) << "seed " << seed;
    // The mean of this many draws has a standard deviation of about 0.004, so 0.02 is a wide
    // margin.
    EXPECT_NEAR(sum / kDraws, 0.0, 0.02) << "seed " << seed;
  }
}

TEST(Random, GuidsAreLowercaseHexAndUnique) {
  Random random(8);
  std::set<std::string> guids;
  std::array<int, 16> digitCounts{};
  for (int i = 0; i < 10000; ++i) {
    const std::string guid = random.Guid();
    ASSERT_EQ(guid.size(), 32u);
    for (char c : guid) {
      const bool digit = c >= '0' && c <= '9';
      const bool letter = c >= 'a' && c <= 'f';
      ASSERT_TRUE(digit || letter) << guid;
      // Maps the character to its digit value: '7' counts at 7 and 'c' at 12.
      ++digitCounts[static_cast<std::size_t>(digit ? c - '0' : c - 'a' + 10)];
    }
    guids.insert(guid);
  }
  // The set drops duplicates, so a full count means that no guid was repeated.
  EXPECT_EQ(guids.size(), 10000u);
  // Every position draws every digit alike: 320000 digits, 20000 expected each.
  for (int count : digitCounts) EXPECT_NEAR(count, 20000, 800);
}

TEST(Random, CurrentRandomFollowsTheWorldThatSetsIt) {
  Random& fallback = CurrentRandom();
  EXPECT_EQ(&CurrentRandom(), &fallback);

  Random world(77);
  SetCurrentRandom(&world);
  EXPECT_EQ(&CurrentRandom(), &world);
  // A twin with the same seed shows that the draw really comes from the generator that was set,
  // not from the fallback.
  Random twin(77);
  EXPECT_EQ(CurrentRandom().Range(0, 1000000), twin.Range(0, 1000000));

  // Null brings back the same fallback object as before. The reset is also needed because world is
  // a local, and the pointer to it must not outlive this test.
  SetCurrentRandom(nullptr);
  EXPECT_EQ(&CurrentRandom(), &fallback);
}

TEST(RandomDeathTest, FallbackStartsFromSeedZero) {
  // A fresh process, so no earlier test has drawn from the fallback.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process reports through its exit code: 0 if all ten draws match those of seed 0,
  // otherwise 1. The empty pattern accepts whatever it writes to stderr.
  EXPECT_EXIT(
      {
        Random seedZero(0);
        bool same = true;
        for (int i = 0; i < 10; ++i) same = same && CurrentRandom().NextU64() == seedZero.NextU64();
        std::exit(same ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
