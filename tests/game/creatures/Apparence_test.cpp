/*
 * Checks how cat appearances are drawn at random, bred from two parents, compared, hashed and
 * turned into text and colours. The draws come from a headless world with a fixed seed, so the
 * counts repeat from run to run and the bounds on them can be tight. Two kinds of comparison are
 * used: Dump turns an appearance into text and shows a change in any field it prints, while
 * operator== skips features such as eyes, tail and sex.
 */
#include "game/creatures/Apparence.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/headless_world.h"
#include "game/creatures/Cat.h"

namespace {

// Every field, for comparing appearances field for field.
std::string Dump(const Apparence& a) {
  // operator== leaves out eyes, nose, tail, sex, zone, morph and alpha, so copies are compared
  // through this text instead. std::to_string prints six decimals, so two ratios closer than that
  // read the same.
  return KitName(a.legendary) + " " + KitName(a.color) + " " + KitName(a.eyesColor) + " " + KitName(a.truffeColor) +
         " " + std::to_string(a.shapeAlpha) + " " + KitName(a.zone) + " " + KitName(a.shape) + " " +
         std::to_string(a.baseRatio) + " " + std::to_string(a.tail) + " " + (a.male ? "male" : "female") + " " +
         std::to_string(a.morpho) + (a.textureZone ? " zone-texture" : "");
}

Apparence Legendary(CAT_LEGENDARY kind) {
  Apparence a(CAT_COLOR::PINK_PULSE);
  a.legendary = kind;
  return a;
}

class ApparenceTest : public ::testing::Test {
protected:
  // A fixed seed: every draw of the kit comes from the world's generator.
  engine::testing::HeadlessWorld w{7};
};

// With the last constructor argument true nothing mutates: the kitten takes the colour of one
// parent, and SNOW_QUEEN gives way to BLACK whichever parent has it.
TEST_F(ApparenceTest, KittensOfOrdinaryParentsInheritOnlyTheBodyColour) {
  struct Case {
    CAT_COLOR papa, maman;
    std::set<CAT_COLOR> possible;
  };
  const std::vector<Case> cases = {
      {CAT_COLOR::TANGY_RED, CAT_COLOR::TANGY_RED, {CAT_COLOR::TANGY_RED}},
      {CAT_COLOR::BLACK, CAT_COLOR::SNOW_QUEEN, {CAT_COLOR::BLACK}},
      {CAT_COLOR::SNOW_QUEEN, CAT_COLOR::BLACK, {CAT_COLOR::BLACK}},
      {CAT_COLOR::GREY_MIST, CAT_COLOR::SPLASH_BLUE, {CAT_COLOR::GREY_MIST, CAT_COLOR::SPLASH_BLUE}},
  };
  for (const Case& c : cases) {
    // Parents with patterns, odd eyes and tails: none of it passes on.
    Apparence papa = Apparence::GetRandom(true);
    Apparence maman = Apparence::GetRandom(true);
    papa.color = c.papa;
    maman.color = c.maman;
    std::map<CAT_COLOR, int> seen;
    for (int i = 0; i < 2000; ++i) {
      const Apparence kitten(papa, maman, true);
      ++seen[kitten.color];
      // A look built from the kitten's own colour has default values elsewhere, so equal dumps
      // mean that the colour is the one thing inherited.
      Apparence plain(kitten.color);
      ASSERT_EQ(Dump(kitten), Dump(plain)) << KitName(c.papa) << " x " << KitName(c.maman);
    }
    ASSERT_EQ(seen.size(), c.possible.size()) << KitName(c.papa) << " x " << KitName(c.maman);
    for (const auto& [colour, count] : seen) {
      EXPECT_TRUE(c.possible.count(colour)) << KitName(colour);
      // Two possible colours should come up about 1000 times each, and 120 is more than five
      // standard deviations (about 22) of a fair choice over 2000 draws. With one possible colour
      // the count is exactly 2000.
      EXPECT_NEAR(count, 2000 / static_cast<int>(c.possible.size()), 120) << KitName(colour);
    }
  }
}

TEST_F(ApparenceTest, ImpureBreedingMutatesAboutOneKittenInTwenty) {
  const Apparence red(CAT_COLOR::TANGY_RED);
  int mutants = 0;
  for (int i = 0; i < 10000; ++i)
    if (Apparence(red, red, false).color != CAT_COLOR::TANGY_RED) ++mutants;
  // 5% mutate; a mutant draws TANGY_RED again about 3% of the time.
  EXPECT_GT(mutants, 380);
  // 10000 * 0.05 * 0.97 gives about 485 visible mutants with a standard deviation near 21, so both
  // bounds lie some five deviations away.
  EXPECT_LT(mutants, 600);
}

TEST_F(ApparenceTest, LegendaryParents) {
  Apparence other = Apparence::GetRandom(true);
  other.male = false;
  other.tail = 3;
  for (CAT_LEGENDARY kind : {CAT_LEGENDARY::CHAMAN, CAT_LEGENDARY::TANUKI}) {
    // One legendary parent adds nothing of its own: the kitten is a full copy of the other parent,
    // on either side, including the traits that ordinary breeding drops.
    EXPECT_EQ(Dump(Apparence(Legendary(kind), other, false)), Dump(other));
    EXPECT_EQ(Dump(Apparence(other, Legendary(kind), true)), Dump(other));
  }
  // Two legendary parents give a full non-linear random appearance: never
  // white, and with varied patterns, tails and sexes.
  std::set<std::string> looks;
  for (int i = 0; i < 300; ++i) {
    const Apparence kitten(Legendary(CAT_LEGENDARY::FEE), Legendary(CAT_LEGENDARY::KITSUNE), true);
    EXPECT_NE(kitten.color, CAT_COLOR::SNOW_QUEEN);
    EXPECT_FALSE(kitten.IsLegendary());
    // The key joins pattern, tail and sex. With 9 patterns, 4 tails and 2 sexes there are at most
    // 72 keys, and 300 kittens must reach more than 20.
    looks.insert(KitName(kitten.shape) + std::to_string(kitten.tail) + (kitten.male ? "m" : "f"));
  }
  EXPECT_GT(looks.size(), 20u);
  // NONE and COUNT are not legendary kinds.
  EXPECT_FALSE(Legendary(CAT_LEGENDARY::NONE).IsLegendary());
  EXPECT_FALSE(Legendary(CAT_LEGENDARY::COUNT).IsLegendary());
}

TEST_F(ApparenceTest, SameSeedBreedsTheSameLitter) {
  auto litter = [](std::uint64_t seed) {
    // A world made inside the call starts its generator from the seed again. With a shared world
    // the second litter would continue where the first one stopped.
    engine::testing::HeadlessWorld world(seed);
    std::vector<std::string> out;
    const Apparence papa(CAT_COLOR::GOLDEN_PEACH), maman(CAT_COLOR::OCEAN_CYAN);
    for (int i = 0; i < 20; ++i) out.push_back(Dump(Apparence(papa, maman, false)) + Dump(Apparence::GetRandom(i % 2)));
    return out;
  };
  EXPECT_EQ(litter(3), litter(3));
  // The equality above would also hold if the draws ignored the seed, so two seeds have to
  // disagree.
  EXPECT_NE(litter(3), litter(4));
}

TEST_F(ApparenceTest, RandomAppearancesOfBothKinds) {
  for (bool linear : {true, false}) {
    std::map<CAT_COLOR, int> colours;
    std::map<CAT_SHAPE, int> shapes;
    std::map<CAT_ZONE, int> zones;
    for (int i = 0; i < 4000; ++i) {
      const Apparence a = Apparence::GetRandom(linear);
      ++colours[a.color];
      ++shapes[a.shape];
      ++zones[a.zone];
      ASSERT_GE(a.shapeAlpha, 0.0625f);
      ASSERT_LE(a.shapeAlpha, 1.0f);
      ASSERT_GE(a.baseRatio, 0.5f);
      ASSERT_LE(a.baseRatio, 1.0f);
      ASSERT_GE(a.morpho, -1.0f);
      ASSERT_LE(a.morpho, 1.0f);
      ASSERT_GE(a.tail, 0);
      ASSERT_LE(a.tail, 3);
      ASSERT_LT(static_cast<int>(a.eyesColor), 6);
      ASSERT_LT(static_cast<int>(a.truffeColor), 8);
      ASSERT_LE(a.shape, CAT_SHAPE::SQUARE);
      ASSERT_LE(a.zone, CAT_ZONE::ZONE07);
      ASSERT_EQ(a.legendary, CAT_LEGENDARY::NONE);
    }
    if (linear) {
      // Linear means an even draw: 4000 looks over 20 colours give about 200 each, and over 9
      // patterns, NONE included, about 444. The size is checked before operator[] is used, since
      // that would insert a missing colour.
      EXPECT_EQ(colours.size(), 20u);
      EXPECT_NEAR(colours[CAT_COLOR::SNOW_QUEEN], 200, 60);
      EXPECT_NEAR(shapes[CAT_SHAPE::NONE], 4000 / 9, 80);
    } else {
      // count() looks without inserting; operator[] would add SNOW_QUEEN with 0 and raise the size
      // checked next to 20.
      EXPECT_EQ(colours.count(CAT_COLOR::SNOW_QUEEN), 0u);
      EXPECT_EQ(colours.size(), 19u);
      // The first entry of each list is the most likely.
      EXPECT_GT(colours[CAT_COLOR::SHADOW_STONE], colours[CAT_COLOR::GOLDEN_PEACH]);
      EXPECT_GT(colours[CAT_COLOR::GOLDEN_PEACH], colours[CAT_COLOR::BLACK]);
      EXPECT_GT(shapes[CAT_SHAPE::NONE], 2 * shapes[CAT_SHAPE::RAYURES]);
      EXPECT_GT(zones[CAT_ZONE::NONE], zones[CAT_ZONE::ZONE07]);
    }
  }
}

// The single-field pickers have ranges of their own: a linear pattern draw leaves out NONE, though
// a whole linear look is without a pattern about one time in nine.
TEST_F(ApparenceTest, RandomPicksKeepToRealValues) {
  std::map<int, int> linearShapes, skewedShapes, skewedColours;
  for (int i = 0; i < 5000; ++i) {
    ++linearShapes[static_cast<int>(Apparence::GetRandomShape(true))];
    ++skewedShapes[static_cast<int>(Apparence::GetRandomShape(false))];
    ++skewedColours[static_cast<int>(Apparence::GetRandomColor(false))];
    // The picker keeps off BLACK as well as the colour it is told to avoid.
    const CAT_COLOR but = Apparence::GetRandomColorBut(CAT_COLOR::TANGY_RED);
    ASSERT_NE(but, CAT_COLOR::TANGY_RED);
    ASSERT_NE(but, CAT_COLOR::BLACK);
  }
  // Only real patterns: RAYURES..SQUARE when linear, NONE..SQUARE otherwise; never COUNT.
  EXPECT_EQ(linearShapes.begin()->first, 1);
  EXPECT_EQ(linearShapes.rbegin()->first, 8);
  // Lowest 1, highest 8 and eight distinct values together leave no gap in the range.
  EXPECT_EQ(linearShapes.size(), 8u);
  EXPECT_EQ(skewedShapes.begin()->first, 0);
  EXPECT_EQ(skewedShapes.rbegin()->first, 8);
  EXPECT_EQ(skewedShapes.size(), 9u);
  EXPECT_GT(skewedShapes[0], skewedShapes[8]);
  EXPECT_EQ(skewedColours.rbegin()->first, 19);
  EXPECT_GT(skewedColours[0], skewedColours[19]);
}

TEST_F(ApparenceTest, GetRandomAvoidsTheForbiddenLook) {
  for (CAT_SHAPE shape : {CAT_SHAPE::NONE, CAT_SHAPE::SQUARE, CAT_SHAPE::ZEBRE}) {
    Apparence forbidden = Apparence::GetRandom(shape);
    for (int i = 0; i < 500; ++i) {
      const Apparence a = Apparence::GetRandom(shape, forbidden);
      // This uses operator!=, so another tail or eye colour would not be enough to pass. For NONE
      // a new base ratio does not count either, while for a patterned coat it does.
      ASSERT_NE(a, forbidden);
      ASSERT_EQ(a.shape, shape);
      ASSERT_FALSE(a.male);
      ASSERT_EQ(a.shapeAlpha, 0.0f);
    }
  }
  const Apparence square = Apparence::GetRandom(Apparence(CAT_COLOR::BLACK));
  EXPECT_EQ(square.shape, CAT_SHAPE::SQUARE);
}

TEST_F(ApparenceTest, EqualValuesHashAlike) {
  struct Case {
    const char* what;
    Apparence a, b;
    bool equal;
  };
  Apparence striped(CAT_COLOR::COCOA_SPICE);
  striped.shape = CAT_SHAPE::RAYURES;
  striped.baseRatio = 0.7f;
  Apparence stripedOther = striped;
  stripedOther.eyesColor = CAT_EYES_COLOR::DARK_BLUE;
  stripedOther.truffeColor = CAT_TRUFFE_COLOR::BLACK;
  stripedOther.tail = 2;
  stripedOther.male = false;
  stripedOther.zone = CAT_ZONE::ZONE03;
  stripedOther.morpho = -0.4f;
  stripedOther.shapeAlpha = 0.2f;
  Apparence stripedRatio = striped;
  stripedRatio.baseRatio = 0.8f;
  Apparence plainRatio(CAT_COLOR::COCOA_SPICE);
  plainRatio.baseRatio = 0.9f;
  Apparence zeroRatio = striped;
  zeroRatio.baseRatio = 0.0f;
  // 0.0f == -0.0f holds although the sign bits differ, so a hash over the raw bits would give
  // equal values two hashes and break lookups in hashed containers.
  Apparence negativeZeroRatio = striped;
  negativeZeroRatio.baseRatio = -0.0f;
  const std::vector<Case> cases = {
      {"eyes, nose, tail, sex, zone, morph and alpha do not count", striped, stripedOther, true},
      {"a patterned coat compares its base ratio", striped, stripedRatio, false},
      {"a plain coat ignores its base ratio", Apparence(CAT_COLOR::COCOA_SPICE), plainRatio, true},
      {"the colour counts", Apparence(CAT_COLOR::COCOA_SPICE), Apparence(CAT_COLOR::BLACK), false},
      {"the pattern counts", striped,
       [&] {
         Apparence a = striped;
         a.shape = CAT_SHAPE::ZEBRE;
         return a;
       }(),
       false},
      {"0 and -0 are one ratio", zeroRatio, negativeZeroRatio, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.what;
    // Equal values must share a hash, but unequal ones may collide, so the other rows ask nothing
    // of their hashes.
    if (c.equal) {
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode()) << c.what;
      EXPECT_EQ(std::hash<Apparence>{}(c.a), std::hash<Apparence>{}(c.b)) << c.what;
    }
  }
  EXPECT_NE(striped.GetHashCode(), stripedRatio.GetHashCode());
  // The plain hash: colour * M + shape + C with wrap-around.
  const auto expected =
      static_cast<std::int32_t>(4u * static_cast<std::uint32_t>(-1521134295) + static_cast<std::uint32_t>(-2113339833));
  // COCOA_SPICE counts as 4 and NONE as 0, and the sum wraps modulo 2^32 to 392057579. The
  // arithmetic is unsigned because signed overflow is undefined in C++.
  EXPECT_EQ(Apparence(CAT_COLOR::COCOA_SPICE).GetHashCode(), expected);
}

TEST_F(ApparenceTest, Text) {
  Apparence black(CAT_COLOR::BLACK);
  EXPECT_EQ(black.ToString(), "BLACK");
  black.shape = CAT_SHAPE::RAYURES;
  black.shapeAlpha = 0.5f;
  black.eyesColor = CAT_EYES_COLOR::YELLOW;
  EXPECT_EQ(black.ToString(), "[Apparence BLACK, 0.5, RAYURES, YELLOW]");
  // LEGENDARY is treated like no pattern here: the short form returns although alpha and eyes are
  // still set.
  black.shape = CAT_SHAPE::LEGENDARY;
  EXPECT_EQ(black.ToString(), "BLACK");
  black.color = KitEnum<CAT_COLOR>(25);
  EXPECT_EQ(black.ToString(), "25");
}

TEST_F(ApparenceTest, PalettesAtAndBeyondTheirEnds) {
  struct Case {
    const char* what;
    engine::Color got, expected;
  };
  // White answers for values out of range on either side and is also the real colour of
  // SNOW_QUEEN, so a caller cannot tell the two apart by the result.
  const engine::Color white(1.0f);
  const std::vector<Case> cases = {
      {"first body colour", Cat::GetColor(CAT_COLOR::SNOW_QUEEN), white},
      {"a body colour", Cat::GetColor(CAT_COLOR::YELLOW_BANANA), {1.0f, 239 / 255.0f, 186 / 255.0f, 1.0f}},
      {"last body colour", Cat::GetColor(CAT_COLOR::BLACK), {0.0f, 0.0f, 0.0f, 1.0f}},
      {"body COUNT", Cat::GetColor(CAT_COLOR::COUNT), white},
      {"body INVALID", Cat::GetColor(CAT_COLOR::INVALID), white},
      {"body -1", Cat::GetColor(KitEnum<CAT_COLOR>(-1)), white},
      {"first eyes", Cat::GetColor(CAT_EYES_COLOR::LIGHT_GREEN), {0xD1 / 255.0f, 0xCB / 255.0f, 0x74 / 255.0f, 1.0f}},
      {"last eyes", Cat::GetColor(CAT_EYES_COLOR::LIGHT_BLUE), {0x92 / 255.0f, 0xDC / 255.0f, 0xE5 / 255.0f, 1.0f}},
      {"eyes COUNT", Cat::GetColor(CAT_EYES_COLOR::COUNT), white},
      {"first nose", Cat::GetColor(CAT_TRUFFE_COLOR::PINK), {0xEA / 255.0f, 0x83 / 255.0f, 0xB4 / 255.0f, 1.0f}},
      {"last nose", Cat::GetColor(CAT_TRUFFE_COLOR::BLACK), {0x24 / 255.0f, 0x21 / 255.0f, 0x21 / 255.0f, 1.0f}},
      {"nose COUNT", Cat::GetColor(CAT_TRUFFE_COLOR::COUNT), white},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.got[i], c.expected[i]) << c.what << " channel " << i;

  EXPECT_EQ(Cat::GetColor("LIME_GLOW"), CAT_COLOR::LIME_GLOW);
  EXPECT_EQ(Cat::GetColor("SNOW_QUEEN"), CAT_COLOR::SNOW_QUEEN);
  // A name must match exactly, case and trailing space included, and the enum's COUNT and INVALID
  // are not accepted as colours.
  for (const char* text : {"lime_glow", "", "COUNT", "INVALID", "LIME_GLOW "})
    EXPECT_EQ(Cat::GetColor(text), CAT_COLOR::INVALID) << '"' << text << '"';
}

TEST_F(ApparenceTest, ConstructorsAndResets) {
  const Apparence legendary(CAT_SHAPE::LEGENDARY);
  Apparence expected(CAT_COLOR::SNOW_QUEEN);
  expected.shapeAlpha = 0.0f;
  EXPECT_EQ(Dump(legendary), Dump(expected));
  EXPECT_EQ(Dump(Apparence::white()), Dump(Apparence()));
  EXPECT_EQ(Apparence(CAT_COLOR::FRESH_LEAF, CAT_COLOR::BLACK, CAT_SHAPE::ZEBRE).shape, CAT_SHAPE::NONE);

  EXPECT_EQ(Apparence::GetNewApparence(CAT_SHAPE::NONE).color, CAT_COLOR::SNOW_QUEEN);
  EXPECT_EQ(Apparence::GetNewApparence(CAT_SHAPE::RAYURES).color, CAT_COLOR::SNOW_QUEEN);
  EXPECT_EQ(Apparence::GetNewApparence(CAT_SHAPE::SQUARE).color, CAT_COLOR::MIDNIGHT_PLUM);
  EXPECT_EQ(Apparence::GetNewApparence(CAT_SHAPE::SQUARE).shape, CAT_SHAPE::NONE);

  Apparence a = Apparence::GetRandom(true);
  a.legendary = CAT_LEGENDARY::ARCANA;
  // Reset works in place, so the drawn values are saved first. The legendary kind, eyes, zone and
  // sex survive it; colour, pattern, nose, tail, ratio, alpha and morph return to those of a plain
  // white look.
  const Apparence before = a;
  a.Reset();
  Apparence reset(CAT_COLOR::SNOW_QUEEN);
  reset.legendary = before.legendary;
  reset.eyesColor = before.eyesColor;
  reset.zone = before.zone;
  reset.male = before.male;
  EXPECT_EQ(Dump(a), Dump(reset));

  EXPECT_FALSE(Apparence::Valid(CAT_COLOR::BLACK, CAT_COLOR::SNOW_QUEEN, CAT_SHAPE::COUNT));
  EXPECT_TRUE(Apparence::Valid(CAT_COLOR::BLACK, CAT_COLOR::BLACK, CAT_SHAPE::NONE));
  // Two equal colours are valid without a pattern and invalid with one; COUNT is refused even when
  // the colours differ.
  EXPECT_FALSE(Apparence::Valid(CAT_COLOR::BLACK, CAT_COLOR::BLACK, CAT_SHAPE::RIZ));
  EXPECT_TRUE(Apparence::Valid(CAT_COLOR::BLACK, CAT_COLOR::SNOW_QUEEN, CAT_SHAPE::RIZ));
}

}  // namespace
