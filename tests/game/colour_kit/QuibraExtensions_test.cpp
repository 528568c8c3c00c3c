/*
 * Tests the list, random and character-counting helpers. The list tests compare results with fixed
 * tables; the random ones draw many thousand times from a seeded generator, count the outcomes and
 * hand the counts to ExpectFits, which runs a chi-square test against the expected probabilities.
 * Those draws need a current generator, so QuibraRandomTest installs one before each test and
 * removes it afterwards. The last random test manages its own generators to show that the helpers
 * use the shared one.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/random.h"

namespace {

// Chi-square values that a fair draw exceeds once in a million, by degrees of
// freedom: the draws are seeded, but a change of generator must not make these
// tests flaky, and with the draw counts below a real bias still lands far above.
double ChiSquareLimit(std::size_t degreesOfFreedom) {
  static const std::map<std::size_t, double> kLimits = {{1, 23.928}, {2, 27.631},  {3, 30.665},  {4, 33.377},
                                                        {5, 35.888}, {6, 38.258},  {7, 40.522},  {8, 42.701},
                                                        {9, 44.811}, {10, 46.863}, {11, 48.866}, {23, 70.550}};
  // at() throws for degrees of freedom that are not in the table, so a test with a new number of
  // outcomes needs its limit added first.
  return kLimits.at(degreesOfFreedom);
}

// Sums (observed - expected)^2 / expected over the outcomes, where expected is the number of draws
// times the probability. Counts {60, 40} against {0.5, 0.5} expect 50 each and give 100/50 +
// 100/50 = 4, well under the limit of 23.928 for one degree of freedom.
void ExpectFits(const std::vector<int>& observed, const std::vector<double>& probabilities) {
  ASSERT_EQ(observed.size(), probabilities.size());
  const double draws = std::accumulate(observed.begin(), observed.end(), 0.0);
  double chiSquare = 0.0;
  std::size_t cells = 0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    const double expected = draws * probabilities[i];
    // An impossible outcome would divide by zero. It must never occur instead, and it adds no
    // degree of freedom.
    if (expected == 0.0) {
      EXPECT_EQ(observed[i], 0) << "outcome " << i << " has probability 0";
      continue;
    }
    chiSquare += (observed[i] - expected) * (observed[i] - expected) / expected;
    ++cells;
  }
  ASSERT_GE(cells, 2u);
  // The counts must add up to the number of draws, so the last cell follows from the others and
  // one degree of freedom is lost.
  EXPECT_LT(chiSquare, ChiSquareLimit(cells - 1)) << "counts do not fit the expected distribution";
}

std::vector<double> Uniform(std::size_t outcomes) {
  return std::vector<double>(outcomes, 1.0 / static_cast<double>(outcomes));
}

class QuibraRandomTest : public ::testing::Test {
protected:
  // The generator belongs to the fixture, which is built anew for each test, so every test starts
  // from the same seed whatever ran before. TearDown clears the pointer before the generator is
  // destroyed.
  void SetUp() override { engine::SetCurrentRandom(&rng_); }
  void TearDown() override { engine::SetCurrentRandom(nullptr); }

  engine::Random rng_{20240611};
};

// Two Things with the same value compare equal, so the pointer tests below can tell comparing by
// identity from comparing by value.
struct Thing {
  int value = 0;
  bool operator==(const Thing&) const = default;
};

}  // namespace

TEST(QuibraExtensionsList, AddIfNotExistAppendsOnlyMissingElements) {
  struct Case {
    std::vector<int> list;
    int elem;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {{}, 1, {1}},
      {{1, 2}, 2, {1, 2}},
      {{1, 2}, 3, {1, 2, 3}},
      {{0}, 0, {0}},
  };
  for (auto c : cases) {
    QuibraExtensions::AddIfNotExist(c.list, c.elem);
    EXPECT_EQ(c.list, c.expected) << "adding " << c.elem;
  }

  std::vector<std::string> names = {"a"};
  // The literal is a character array, yet it must match the std::string already in the list.
  QuibraExtensions::AddIfNotExist(names, "a");
  QuibraExtensions::AddIfNotExist(names, "b");
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST(QuibraExtensionsList, AddIfNotExistComparesObjectsByIdentity) {
  Thing first{1};
  Thing twin{1};
  std::vector<Thing*> list = {&first};
  QuibraExtensions::AddIfNotExist(list, &first);
  QuibraExtensions::AddIfNotExist(list, &twin);
  EXPECT_EQ(list, (std::vector<Thing*>{&first, &twin}));
}

TEST(QuibraExtensionsList, RemoveRangeRemovesOneEqualElementPerOccurrence) {
  struct Case {
    std::vector<int> list;
    std::vector<int> toRemove;
    std::vector<int> expected;
  };
  // Each entry of the second list removes at most one element, the first that matches: {1, 2, 1}
  // without {1} is {2, 1}, not {1, 2}. Entries without a match left, such as the third 2, do
  // nothing.
  const std::vector<Case> cases = {
      {{1, 2, 2, 3}, {2}, {1, 2, 3}},
      {{1, 2, 2, 3}, {2, 2}, {1, 3}},
      {{1, 2, 2, 3}, {2, 2, 2}, {1, 3}},
      {{1, 2, 1}, {1}, {2, 1}},
      {{1, 2, 3}, {3, 1}, {2}},
      {{1, 2, 3}, {4}, {1, 2, 3}},
      {{1, 2, 3}, {}, {1, 2, 3}},
      {{}, {1}, {}},
      {{}, {}, {}},
  };
  for (auto c : cases) {
    const auto before = c.list;
    QuibraExtensions::RemoveRange(c.list, c.toRemove);
    EXPECT_EQ(c.list, c.expected) << "removing " << ::testing::PrintToString(c.toRemove) << " from "
                                  << ::testing::PrintToString(before);
  }
}

TEST(QuibraExtensionsList, RemoveRangeOfObjectsRemovesOnlyTheSameObject) {
  Thing a{1};
  Thing twin{1};
  std::vector<Thing*> list = {&a, &twin};
  QuibraExtensions::RemoveRange(list, std::vector<Thing*>{&twin});
  EXPECT_EQ(list, (std::vector<Thing*>{&a}));
}

TEST(QuibraExtensionsList, RemoveRangeOfAListFromItselfEmptiesIt) {
  std::vector<std::string> list = {"a", "b", "a", "c"};
  // Both arguments are the same list. An index loop reading it while it shrinks would remove a at
  // 0, then the other a at 1, and stop with b and c left.
  QuibraExtensions::RemoveRange(list, list);
  EXPECT_TRUE(list.empty());
}

TEST_F(QuibraRandomTest, PicksFromAnEmptyListGiveTheDefaultValue) {
  const std::vector<int> noInts;
  const std::vector<std::string> noTexts;
  const std::vector<Thing*> noObjects;
  // Neither enumerator is zero, so Kind{} tests for the zero value as distinct from the first
  // enumerator.
  enum class Kind { A = 3, B };
  const std::vector<Kind> noKinds;

  EXPECT_EQ(QuibraExtensions::Random(noInts), 0);
  EXPECT_EQ(QuibraExtensions::Random(noTexts), "");
  EXPECT_EQ(QuibraExtensions::Random(noObjects), nullptr);
  EXPECT_EQ(QuibraExtensions::RandomPow(noInts, 0.5f), 0);
  EXPECT_EQ(QuibraExtensions::RandomPow(noKinds), Kind{});
  EXPECT_EQ(QuibraExtensions::RandomPow(noObjects), nullptr);

  std::vector<std::string> texts;
  EXPECT_EQ(QuibraExtensions::RandomRemove(texts), "");
  EXPECT_TRUE(texts.empty());
}

TEST_F(QuibraRandomTest, RandomPicksEveryIndexUniformly) {
  const std::vector<int> list = {10, 20, 30, 40, 50};
  std::vector<int> counts(list.size());
  for (int i = 0; i < 50000; ++i) {
    const int picked = QuibraExtensions::Random(list);
    // Checked before the value is turned into an index: 30 becomes 30 / 10 - 1 = 2, but a stray
    // value could index outside counts.
    ASSERT_TRUE(picked % 10 == 0 && picked >= 10 && picked <= 50) << picked;
    ++counts[static_cast<std::size_t>(picked / 10 - 1)];
  }
  ExpectFits(counts, Uniform(list.size()));
}

TEST_F(QuibraRandomTest, RandomOfCountOutsideTheDrawingRange) {
  const std::vector<std::string> list = {"c", "a", "b"};

  // A negative count gives no list at all, while zero gives an empty one. From the list's size
  // upwards the whole list comes back unshuffled.
  EXPECT_EQ(QuibraExtensions::Random(list, -1), std::nullopt);
  EXPECT_EQ(QuibraExtensions::Random(list, 3), list) << "all elements, in their present order";
  EXPECT_EQ(QuibraExtensions::Random(list, 10), list);
  EXPECT_EQ(QuibraExtensions::Random(list, 0), std::vector<std::string>{});
  EXPECT_EQ(QuibraExtensions::Random(std::vector<int>{}, 0), std::vector<int>{});
  EXPECT_EQ(list, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(QuibraRandomTest, RandomOfCountDrawsDistinctPositionsInUniformOrder) {
  const std::vector<int> list = {0, 1, 2, 3};
  std::vector<int> counts(16);
  for (int i = 0; i < 36000; ++i) {
    const auto picked = QuibraExtensions::Random(list, 2);
    ASSERT_TRUE(picked.has_value());
    ASSERT_EQ(picked->size(), 2u);
    ASSERT_NE((*picked)[0], (*picked)[1]);
    // An ordered pair gets one cell of a 4 x 4 table: (2, 3) goes to 2 * 4 + 3 = 11.
    ++counts[static_cast<std::size_t>((*picked)[0] * 4 + (*picked)[1])];
  }
  std::vector<double> expected(16, 0.0);
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      // The diagonal keeps probability 0, as one position cannot be drawn twice. That leaves 4 * 3
      // = 12 equally likely pairs.
      if (a != b) {
        expected[static_cast<std::size_t>(a * 4 + b)] = 1.0 / 12.0;
      }
    }
  }
  ExpectFits(counts, expected);
  EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(QuibraRandomTest, RandomOfCountKeepsEqualElementsAtDistinctPositions) {
  const std::vector<int> list = {5, 5, 5, 9};
  for (int i = 0; i < 200; ++i) {
    // Three of four positions leave one out, either the 9 or one of the fives, so only two sorted
    // results are possible. Picking by distinct value could not return three elements.
    auto picked = *QuibraExtensions::Random(list, 3);
    std::sort(picked.begin(), picked.end());
    ASSERT_TRUE(picked == (std::vector<int>{5, 5, 5}) || picked == (std::vector<int>{5, 5, 9}))
        << ::testing::PrintToString(picked);
  }
}

TEST_F(QuibraRandomTest, RandomPowFavoursTheFrontOfTheList) {
  struct Case {
    std::size_t n;
    float probaFirst;
  };
  for (const Case c : {Case{4, 0.0f}, Case{4, 0.5f}, Case{7, 0.25f}, Case{2, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "n = " << c.n << ", probaFirst = " << c.probaFirst);
    std::vector<int> list(c.n);
    std::iota(list.begin(), list.end(), 0);
    std::vector<int> counts(c.n);
    for (int i = 0; i < 40000; ++i) {
      ++counts.at(static_cast<std::size_t>(QuibraExtensions::RandomPow(list, c.probaFirst)));
    }
    const double n = static_cast<double>(c.n);
    std::vector<double> expected(c.n);
    for (std::size_t i = 0; i < c.n; ++i) {
      // Index i has weight n - i out of n(n + 1) / 2, scaled by the chance that the first element
      // was not taken outright. For n = 4 and probaFirst = 0.5 this gives 0.2, 0.15, 0.1 and 0.05;
      // the line after the loop raises the first to 0.7.
      expected[i] = (1.0 - c.probaFirst) * 2.0 * (n - static_cast<double>(i)) / (n * (n + 1.0));
    }
    expected[0] += c.probaFirst;
    ExpectFits(counts, expected);
  }
}

TEST_F(QuibraRandomTest, RandomPowWithCertainFirstOrOneElementGivesTheFirst) {
  const std::vector<std::string> list = {"first", "second", "third"};
  const std::vector<std::string> single = {"only"};
  // These results are certain, so each draw is asserted directly; ExpectFits needs at least two
  // possible outcomes.
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(QuibraExtensions::RandomPow(list, 1.0f), "first");
    ASSERT_EQ(QuibraExtensions::RandomPow(single), "only");
    ASSERT_EQ(QuibraExtensions::RandomPow(single, 0.5f), "only");
  }
}

TEST_F(QuibraRandomTest, RandomPowKeepsItsWeightsOnListsPastTheThirtyTwoBitRange) {
  // n + n * n = 4 900 070 000: the weight table no longer fits 32-bit integers.
  constexpr std::size_t kSize = 70000;
  constexpr std::size_t kBins = 10;
  std::vector<std::size_t> list(kSize);
  std::iota(list.begin(), list.end(), std::size_t{0});
  std::vector<int> counts(kBins);
  for (int i = 0; i < 20000; ++i) {
    const std::size_t index = QuibraExtensions::RandomPow(list);
    ASSERT_LT(index, kSize);
    // The size divides evenly into bins of 7000, so the last index, 69999, falls in bin 9 and none
    // beyond it.
    ++counts[index / (kSize / kBins)];
  }
  // Bin b holds indices [b * w, (b + 1) * w), each of weight n - i out of n(n + 1) / 2.
  const double n = static_cast<double>(kSize);
  const double w = static_cast<double>(kSize / kBins);
  std::vector<double> expected(kBins);
  for (std::size_t b = 0; b < kBins; ++b) {
    // The weights in a bin fall by one per index, so their sum is the mean of first and last times
    // w. Bin 0 runs from 70000 down to 63001 and gets about 0.19 of the draws; bin 9 runs from
    // 7000 to 1 and gets about 0.01.
    const double first = n - static_cast<double>(b) * w;
    const double last = first - w + 1.0;
    expected[b] = (first + last) * w / 2.0 / (n * (n + 1.0) / 2.0);
  }
  ExpectFits(counts, expected);
}

TEST_F(QuibraRandomTest, RandomRemoveTakesOneUniformlyDrawnElement) {
  const std::vector<std::string> original = {"a", "b", "c", "d", "e"};
  std::vector<int> counts(original.size());
  for (int i = 0; i < 25000; ++i) {
    auto list = original;
    const std::string removed = QuibraExtensions::RandomRemove(list);
    // The letters are distinct, so the removed text identifies the position it was taken from.
    const auto at = std::find(original.begin(), original.end(), removed);
    ASSERT_NE(at, original.end()) << removed;
    ++counts[static_cast<std::size_t>(at - original.begin())];

    auto rest = original;
    rest.erase(rest.begin() + (at - original.begin()));
    ASSERT_EQ(list, rest) << "the others stay, in order";
  }
  ExpectFits(counts, Uniform(original.size()));
}

TEST_F(QuibraRandomTest, RandomizeGivesEveryOrderEquallyOften) {
  const std::vector<int> original = {0, 1, 2, 3};
  std::map<std::vector<int>, int> seen;
  for (int i = 0; i < 48000; ++i) {
    auto list = original;
    QuibraExtensions::Randomize(list);
    ++seen[list];
  }
  std::vector<int> counts;
  auto order = original;
  do {
    // Starting from the sorted order, next_permutation visits all 4! = 24 orders before it returns
    // false. Indexing the map adds a zero for an order that never came up, so ExpectFits sees it,
    // and the size check below can then fail only through a key that is no permutation.
    counts.push_back(seen[order]);
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(seen.size(), 24u) << "only permutations of the list come out";
  ExpectFits(counts, Uniform(24));
}

TEST_F(QuibraRandomTest, RandomizeKeepsEveryElement) {
  std::vector<std::string> empty;
  QuibraExtensions::Randomize(empty);
  EXPECT_TRUE(empty.empty());

  std::vector<std::string> single = {"x"};
  QuibraExtensions::Randomize(single);
  EXPECT_EQ(single, std::vector<std::string>{"x"});

  std::vector<int> many(100);
  std::iota(many.begin(), many.end(), 0);
  auto shuffled = many;
  QuibraExtensions::Randomize(shuffled);
  // An unchanged order has a chance of one in 100!, so equality would mean that nothing was
  // shuffled.
  EXPECT_NE(shuffled, many);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, many);
}

TEST_F(QuibraRandomTest, NextIntIsUniformWithTheTopExcluded) {
  std::vector<int> counts(5);
  for (int i = 0; i < 25000; ++i) {
    const int value = QuibraExtensions::NextInt(-3, 2);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 2);
    ++counts[static_cast<std::size_t>(value + 3)];
  }
  ExpectFits(counts, Uniform(5));
}

namespace {

// Random accepts this local type, so it does not depend on an engine rectangle class.
struct TestRect {
  float x, y, w, h;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float width() const { return w; }
  float height() const { return h; }
};

}  // namespace

TEST_F(QuibraRandomTest, RandomPointCoversTheRectangleUniformly) {
  const TestRect rect{-2.0f, 10.0f, 4.0f, 0.5f};
  constexpr std::size_t kBins = 10;
  std::vector<int> xCounts(kBins);
  std::vector<int> yCounts(kBins);
  for (int i = 0; i < 30000; ++i) {
    const engine::Vec2 p = QuibraExtensions::Random(rect);
    ASSERT_GE(p.x, -2.0f);
    ASSERT_LE(p.x, 2.0f);
    ASSERT_GE(p.y, 10.0f);
    ASSERT_LE(p.y, 10.5f);
    // Takes a position scaled to 0..1. The far edge is allowed, and t = 1 would give bin 10, so it
    // is clamped into bin 9.
    const auto bin = [](float t) { return std::min(kBins - 1, static_cast<std::size_t>(t * kBins)); };
    ++xCounts[bin((p.x + 2.0f) / 4.0f)];
    ++yCounts[bin((p.y - 10.0f) / 0.5f)];
  }
  ExpectFits(xCounts, Uniform(kBins));
  ExpectFits(yCounts, Uniform(kBins));

  // With no width or height, the corner is the only point left.
  const engine::Vec2 corner = QuibraExtensions::Random(TestRect{3.0f, -1.0f, 0.0f, 0.0f});
  EXPECT_EQ(corner, engine::Vec2(3.0f, -1.0f));
}

TEST(QuibraRandomGenerator, DrawsComeFromTheWorldsGenerator) {
  const auto shuffleUnder = [](std::uint64_t seed) {
    engine::Random rng(seed);
    engine::SetCurrentRandom(&rng);
    std::vector<int> list(20);
    std::iota(list.begin(), list.end(), 0);
    QuibraExtensions::Randomize(list);
    const int pick = QuibraExtensions::NextInt(0, 1000);
    // Drawn after the helpers have run, this value shows how far they advanced the generator. The
    // pointer is cleared next because rng dies when the lambda returns.
    const std::uint64_t next = rng.NextU64();
    engine::SetCurrentRandom(nullptr);
    return std::make_tuple(list, pick, next);
  };
  EXPECT_EQ(shuffleUnder(7), shuffleUnder(7)) << "a seed repeats every draw";
  EXPECT_NE(std::get<0>(shuffleUnder(7)), std::get<0>(shuffleUnder(8)));
  EXPECT_NE(std::get<2>(shuffleUnder(7)), engine::Random(7).NextU64())
      << "the helpers advance the shared generator instead of a private one";
}

TEST(QuibraExtensionsText, CountCountsEqualCharacters) {
  EXPECT_EQ(QuibraExtensions::Count("banana", 'a'), 3);
  EXPECT_EQ(QuibraExtensions::Count("banana", 'z'), 0);
  EXPECT_EQ(QuibraExtensions::Count("", 'a'), 0);
  EXPECT_EQ(QuibraExtensions::Count("a,,b,", ','), 3);
  EXPECT_EQ(QuibraExtensions::Count("Aa", 'a'), 1) << "case counts";

  // With a char32_t argument whole characters are counted rather than bytes: é takes two bytes in
  // UTF-8 but counts once.
  EXPECT_EQ(QuibraExtensions::Count("été à l'île", U'é'), 2);
  EXPECT_EQ(QuibraExtensions::Count("été", U'e'), 0) << "é is not e";
  EXPECT_EQ(QuibraExtensions::Count("banana", U'a'), 3);
  EXPECT_EQ(QuibraExtensions::Count("🐱 et 🐱", U'🐱'), 2);
  EXPECT_EQ(QuibraExtensions::Count("\xED\xA0\x80", static_cast<char32_t>(0xD800)), 0) << "a surrogate is no character";

  // The typed pointer stands for missing text, which counts as zero in both overloads.
  const char* absent = nullptr;
  EXPECT_EQ(QuibraExtensions::Count(absent, 'a'), 0);
  EXPECT_EQ(QuibraExtensions::Count(absent, U'a'), 0);
}
