/*
 * Checks a colour class that holds up to five representations of one colour, RGB, HSV, HSL, XYZ
 * and L*a*b*, each with a public flag saying whether it is current. Reading a component derives
 * what is missing and keeps the rest current; writing one derives its representation first and
 * then leaves only that current. The tests look at the flags through Current or ToString before
 * they read channels, because reading changes the flags. The remaining tests cover hexadecimal
 * text, comparison, range warnings and printing, mostly as tables of cases.
 */
#include "game/colour_kit/QBColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"

namespace {

// The current representations, named in the order ToString prints them.
std::string Current(const QBColor& c) {
  // Looks at the flags alone. Calling a getter here would derive representations and change what
  // is being reported.
  std::string out;
  auto add = [&out](bool flag, const char* name) {
    if (flag) {
      out += out.empty() ? "" : " ";
      out += name;
    }
  };
  add(c.rgb, "rgb");
  add(c.hsv, "hsv");
  add(c.hsl, "hsl");
  add(c.xyz, "xyz");
  add(c.cieLab, "cieLab");
  return out;
}

void ExpectRgb(const QBColor& c, glm::vec3 expected, float tolerance) {
  // These getters derive RGB when it is not current and so set its flag; check the flags before
  // calling this helper.
  EXPECT_NEAR(c.r(), expected.r, tolerance);
  EXPECT_NEAR(c.g(), expected.g, tolerance);
  EXPECT_NEAR(c.b(), expected.b, tolerance);
}

// The first write leaves HSV as the only current representation, and the next two keep it so. The
// three values are stored as given, even outside 0 to 1.
QBColor FromHsv(float h, float s, float v) {
  QBColor c;
  c.h(h);
  c.s(s);
  c.v(v);
  return c;
}

// sRGB (D65) reference values as published in colour-science tables; XYZ is
// scaled so that white has Y = 1.
struct Reference {
  const char* name;
  glm::vec3 rgb;
  // Hue is a fraction of a full turn, so 1/3 is green and 2/3 is blue; the HSL hue below uses the
  // same scale.
  glm::vec3 hsv;
  glm::vec3 hsl;
  glm::vec3 xyz;
  glm::vec3 lab;
};

const std::vector<Reference> kReferences = {
    {"red", {1, 0, 0}, {0, 1, 1}, {0, 1, 0.5f}, {0.412456f, 0.212673f, 0.019334f}, {53.2408f, 80.0925f, 67.2032f}},
    {"green",
     {0, 1, 0},
     {1 / 3.0f, 1, 1},
     {1 / 3.0f, 1, 0.5f},
     {0.357576f, 0.715152f, 0.119192f},
     {87.7347f, -86.1827f, 83.1793f}},
    {"blue",
     {0, 0, 1},
     {2 / 3.0f, 1, 1},
     {2 / 3.0f, 1, 0.5f},
     {0.180438f, 0.072175f, 0.950304f},
     {32.2970f, 79.1875f, -107.8602f}},
    {"yellow",
     {1, 1, 0},
     {1 / 6.0f, 1, 1},
     {1 / 6.0f, 1, 0.5f},
     {0.770033f, 0.927825f, 0.138526f},
     {97.1393f, -21.5537f, 94.4780f}},
    {"cyan",
     {0, 1, 1},
     {0.5f, 1, 1},
     {0.5f, 1, 0.5f},
     {0.538014f, 0.787327f, 1.069496f},
     {91.1132f, -48.0875f, -14.1312f}},
    {"magenta",
     {1, 0, 1},
     {5 / 6.0f, 1, 1},
     {5 / 6.0f, 1, 0.5f},
     {0.592894f, 0.284848f, 0.969638f},
     {60.3242f, 98.2343f, -60.8249f}},
    {"white", {1, 1, 1}, {0, 0, 1}, {0, 0, 1}, {0.95047f, 1.0f, 1.08883f}, {100, 0, 0}},
    {"mid grey", {0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}, {0, 0, 0.5f}, {0.203440f, 0.214041f, 0.233054f}, {53.3890f, 0, 0}},
    // Dark enough for the linear segments of both the sRGB decoding and L*.
    {"near black",
     {0.02f, 0.02f, 0.02f},
     {0, 0, 0.02f},
     {0, 0, 0.02f},
     {0.001471f, 0.001548f, 0.001685f},
     {1.3983f, 0, 0}},
    {"black", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

TEST(QBColorConversion, MatchesPublishedReferenceValues) {
  for (const Reference& ref : kReferences) {
    SCOPED_TRACE(ref.name);
    const QBColor c(ref.rgb.r, ref.rgb.g, ref.rgb.b);
    EXPECT_NEAR(c.h(), ref.hsv[0], 1e-6f);
    EXPECT_NEAR(c.s(), ref.hsv[1], 1e-6f);
    EXPECT_NEAR(c.v(), ref.hsv[2], 1e-6f);
    EXPECT_NEAR(c.H(), ref.hsl[0], 1e-6f);
    EXPECT_NEAR(c.S(), ref.hsl[1], 1e-6f);
    EXPECT_NEAR(c.L(), ref.hsl[2], 1e-6f);
    // The tolerances follow the tables: XYZ is given to six decimals, and L*a*b*, on its scale of
    // about 100, to four.
    EXPECT_NEAR(c.X(), ref.xyz[0], 2e-6f);
    EXPECT_NEAR(c.Y(), ref.xyz[1], 2e-6f);
    EXPECT_NEAR(c.Z(), ref.xyz[2], 2e-6f);
    EXPECT_NEAR(c.CieL(), ref.lab[0], 2e-4f);
    EXPECT_NEAR(c.Ciea(), ref.lab[1], 2e-4f);
    EXPECT_NEAR(c.Cieb(), ref.lab[2], 2e-4f);
  }
}

// Colours off the primaries, one in each of the six hue sectors, plus
// unsaturated, dark and light ones.
const std::vector<glm::vec3> kSamples = {
    {0.9f, 0.3f, 0.1f}, {0.6f, 0.8f, 0.2f},    {0.1f, 0.7f, 0.4f},    {0.2f, 0.5f, 0.9f},   {0.4f, 0.1f, 0.8f},
    {0.7f, 0.2f, 0.5f}, {0.25f, 0.25f, 0.25f}, {0.05f, 0.02f, 0.01f}, {0.95f, 0.9f, 0.97f}, {1.0f, 0.5f, 0.0f},
};

// A way to leave a colour with a single representation, along with the flags that must result and
// the error allowed on the way back to RGB.
struct Source {
  const char* name;
  // Makes this representation the only current one without changing the colour.
  std::function<void(QBColor&)> makeOnlyCurrent;
  const char* flags;
  float tolerance;
};

// XYZ goes back to RGB through a four-digit matrix and the steep linear part
// of the transfer function, so it comes back less exactly than HSV and HSL.
const std::vector<Source> kSources = {
    {"HSV", [](QBColor& c) { c.h(c.h()); }, "hsv", 2e-6f},
    {"HSL", [](QBColor& c) { c.S(c.S()); }, "hsl", 2e-6f},
    {"XYZ", [](QBColor& c) { c.Z(c.Z()); }, "xyz", 2e-3f},
};

TEST(QBColorConversion, EveryRepresentationLeadsBackToTheSameRgb) {
  for (const glm::vec3& rgb : kSamples) {
    for (const Source& source : kSources) {
      SCOPED_TRACE(std::string(source.name) + " of " + std::to_string(rgb.r) + ", " + std::to_string(rgb.g) + ", " +
                   std::to_string(rgb.b));
      QBColor c(rgb.r, rgb.g, rgb.b);
      // Writing a component with its own value clears the other flags without changing the colour,
      // so RGB has to be derived afresh rather than read from what the constructor stored.
      source.makeOnlyCurrent(c);
      // Checked before ExpectRgb, whose reads would make RGB current again.
      ASSERT_EQ(Current(c), source.flags);
      ExpectRgb(c, rgb, source.tolerance);
    }
  }
}

TEST(QBColorConversion, LabFromEveryRepresentationAgreesWithLabFromRgb) {
  for (const glm::vec3& rgb : kSamples) {
    const QBColor direct(rgb.r, rgb.g, rgb.b);
    for (const Source& source : kSources) {
      SCOPED_TRACE(std::string(source.name) + " of " + std::to_string(rgb.r) + ", " + std::to_string(rgb.g) + ", " +
                   std::to_string(rgb.b));
      // A fresh colour for each source, since reading L*a*b* leaves further representations
      // current and the next source could then take a shorter way.
      QBColor c(rgb.r, rgb.g, rgb.b);
      source.makeOnlyCurrent(c);
      EXPECT_NEAR(c.CieL(), direct.CieL(), 1e-3f);
      EXPECT_NEAR(c.Ciea(), direct.Ciea(), 1e-3f);
      EXPECT_NEAR(c.Cieb(), direct.Cieb(), 1e-3f);
    }
  }
}

TEST(QBColorConversion, HueWrapsIntoItsSectorBothWays) {
  struct Case {
    float hue;
    glm::vec3 rgb;
  };
  // Whole turns are dropped in both directions: 1.5 is half a turn, cyan, and -0.25 is 0.75,
  // halfway between blue and magenta. Adding 1 to -1e-9 rounds to exactly 1 in a float, which must
  // still give red rather than fall outside the six sectors.
  const std::vector<Case> cases = {
      {1.0f, {1, 0, 0}},      {1.5f, {0, 1, 1}},  {2.0f + 1 / 3.0f, {0, 1, 0}}, {-1.0f, {1, 0, 0}},
      {-0.25f, {0.5f, 0, 1}}, {-0.5f, {0, 1, 1}}, {-2.0f / 3, {0, 1, 0}},       {-1e-9f, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hue);
    ExpectRgb(FromHsv(c.hue, 1, 1), c.rgb, 1e-5f);
  }
}

TEST(QBColorConversion, HueFarOutOfRangeStillGivesAColourOfItsValueAndSaturation) {
  for (const float hue : {1e20f, -1e20f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(hue);
    const QBColor c = FromHsv(hue, 1, 1);
    for (const float channel : {c.r(), c.g(), c.b()}) {
      // No fraction of a turn is left in such hues, so at full saturation and value a channel is
      // either 0 or 1. A NaN channel equals neither and fails here.
      EXPECT_TRUE(channel == 0.0f || channel == 1.0f) << channel;
    }
  }
}

TEST(QBColorConversion, RgbFromXyzIsClampedToTheUnitRange) {
  QBColor c = QBColor::white();
  EXPECT_NEAR(c.X(), 0.95047f, 1e-5f);
  // Doubling the Y of white pushes red below 0 and green above 1 while blue stays between, so both
  // clamps and an unclamped channel are met in one colour.
  c.Y(2.0f);
  ASSERT_EQ(Current(c), "xyz");
  EXPECT_EQ(c.r(), 0.0f);
  EXPECT_EQ(c.g(), 1.0f);
  EXPECT_GT(c.b(), 0.0f);
  EXPECT_LT(c.b(), 1.0f);
}

TEST(QBColorConversion, HslOfBlackAndWhiteHasNoSaturation) {
  // At lightness 0 and 1 the usual HSL saturation formula divides zero by zero, so these ends need
  // a defined answer of 0. The second half checks the way back: HSL with saturation 0.7 but
  // lightness 0 gives an HSV saturation of 0.
  EXPECT_EQ(FromHsv(0.4f, 0.7f, 0.0f).S(), 0.0f);
  EXPECT_EQ(FromHsv(0.4f, 0.0f, 1.0f).S(), 0.0f);
  QBColor c;
  c.H(0.4f);
  c.S(0.7f);
  c.L(0.0f);
  EXPECT_EQ(c.s(), 0.0f);
  EXPECT_EQ(c.v(), 0.0f);
}

TEST(QBColorLazy, ReadingDerivesAlongTheDependenciesAndClearsNothing) {
  struct Case {
    const char* name;
    std::function<void(QBColor&)> setUp;
    std::function<void(const QBColor&)> read;
    const char* flags;
  };
  // Each of these leaves one representation current. RGB needs no step because the constructor
  // already leaves it alone; the others write a component back with its own value.
  const auto fromRgb = [](QBColor&) {};
  const auto fromHsv = [](QBColor& c) { c.v(c.v()); };
  const auto fromHsl = [](QBColor& c) { c.L(c.L()); };
  const auto fromXyz = [](QBColor& c) { c.Y(c.Y()); };
  // The flags show the routes: HSL is reached through HSV, XYZ through RGB, and L*a*b* through
  // XYZ. Reading a* from HSL therefore passes through all the others and sets the five flags,
  // whereas b* from XYZ needs a single step.
  const std::vector<Case> cases = {
      {"rgb, read h", fromRgb, [](const QBColor& c) { c.h(); }, "rgb hsv"},
      {"rgb, read H", fromRgb, [](const QBColor& c) { c.H(); }, "rgb hsv hsl"},
      {"rgb, read X", fromRgb, [](const QBColor& c) { c.X(); }, "rgb xyz"},
      {"rgb, read L*", fromRgb, [](const QBColor& c) { c.CieL(); }, "rgb xyz cieLab"},
      {"hsv, read H", fromHsv, [](const QBColor& c) { c.H(); }, "hsv hsl"},
      {"hsv, read r", fromHsv, [](const QBColor& c) { c.r(); }, "rgb hsv"},
      {"hsl, read s", fromHsl, [](const QBColor& c) { c.s(); }, "hsv hsl"},
      {"hsl, read g", fromHsl, [](const QBColor& c) { c.g(); }, "rgb hsv hsl"},
      {"hsl, read a*", fromHsl, [](const QBColor& c) { c.Ciea(); }, "rgb hsv hsl xyz cieLab"},
      {"xyz, read b", fromXyz, [](const QBColor& c) { c.b(); }, "rgb xyz"},
      {"xyz, read b*", fromXyz, [](const QBColor& c) { c.Cieb(); }, "xyz cieLab"},
      {"xyz, read S", fromXyz, [](const QBColor& c) { c.S(); }, "rgb hsv hsl xyz"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    QBColor c(0.6f, 0.8f, 0.2f);
    test.setUp(c);
    // The value read is dropped; only the flags it leaves behind matter.
    test.read(c);
    EXPECT_EQ(Current(c), test.flags);
  }
}

TEST(QBColorLazy, WritingKeepsTheOtherComponentsOfItsRepresentation) {
  struct Case {
    const char* name;
    std::function<void(QBColor&)> write;
    const char* flags;
    glm::vec3 rgb;
  };
  // Each starts from red with only RGB current, so the written representation
  // has to be derived before the one component is replaced.
  const std::vector<Case> cases = {
      {"r", [](QBColor& c) { c.r(0.5f); }, "rgb", {0.5f, 0, 0}},
      {"g", [](QBColor& c) { c.g(0.5f); }, "rgb", {1, 0.5f, 0}},
      {"b", [](QBColor& c) { c.b(0.5f); }, "rgb", {1, 0, 0.5f}},
      {"h", [](QBColor& c) { c.h(1 / 3.0f); }, "hsv", {0, 1, 0}},
      {"s", [](QBColor& c) { c.s(0.5f); }, "hsv", {1, 0.5f, 0.5f}},
      {"v", [](QBColor& c) { c.v(0.5f); }, "hsv", {0.5f, 0, 0}},
      {"H", [](QBColor& c) { c.H(2 / 3.0f); }, "hsl", {0, 0, 1}},
      {"S", [](QBColor& c) { c.S(0.0f); }, "hsl", {0.5f, 0.5f, 0.5f}},
      {"L", [](QBColor& c) { c.L(0.75f); }, "hsl", {1, 0.5f, 0.5f}},
      {"X", [](QBColor& c) { c.X(0.0f); }, "xyz", {0, 0.665f, 0}},
      {"Y", [](QBColor& c) { c.Y(0.0f); }, "xyz", {1, 0, 0.2305f}},
      {"Z", [](QBColor& c) { c.Z(0.5f); }, "xyz", {0.8862f, 0.1519f, 0.7407f}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    QBColor c = QBColor::red();
    // Reading L* brings in XYZ and reading S brings in HSV and HSL, so the five are current at
    // once and the write that follows has four flags to clear.
    c.CieL();
    c.S();
    ASSERT_EQ(Current(c), "rgb hsv hsl xyz cieLab");
    // Red is (0, 1, 0.5) in HSL, so writing S as 0 keeps the lightness and gives mid grey, while
    // writing L as 0.75 keeps hue and saturation and gives (1, 0.5, 0.5).
    test.write(c);
    EXPECT_EQ(Current(c), test.flags);
    // The tolerance is wide enough for the XYZ rows, which come back less exactly.
    ExpectRgb(c, test.rgb, 2e-3f);
  }
}

TEST(QBColorLazy, WrittenValueReadsBackUnchanged) {
  QBColor c(0.3f, 0.6f, 0.9f);
  c.H(0.123f);
  EXPECT_EQ(c.H(), 0.123f);
  // Deriving RGB in between must not disturb the write to another representation that follows.
  c.r();
  c.X(0.456f);
  EXPECT_EQ(c.X(), 0.456f);
  // Values above 1 are stored as they are; a written component is not clamped.
  c.v(1.5f);
  EXPECT_EQ(c.v(), 1.5f);
}

TEST(QBColorLazy, FlagsClearedFromOutsideFallBackToTheStoredRgb) {
  QBColor c(0.2f, 0.4f, 0.6f);
  // The flags are public, so a caller can clear the last one. With nothing current, the stored
  // red, green and blue are taken as valid, and the read marks RGB current again next to HSV.
  c.rgb = false;
  EXPECT_EQ(c.h(), QBColor(0.2f, 0.4f, 0.6f).h());
  EXPECT_EQ(Current(c), "rgb hsv");
}

TEST(QBColorConstruction, EachConstructorLeavesItsDocumentedState) {
  struct Case {
    const char* name;
    std::function<QBColor()> make;
    // ToString prints the current groups only, so one text checks the values and the flags
    // together.
    const char* text;
  };
  const std::vector<Case> cases = {
      {"default", [] { return QBColor(); }, "RGB(0 - 0 - 0)HSV(0 - 0 - 0)HSL(0 - 0 - 0)"},
      {"bytes",
       [] {
         // 51 / 255 prints as 0.2, and the alpha byte 7 leaves no trace. The float case below
         // shows that channels outside 0 to 1 are kept.
         return QBColor(engine::Rgba8{255, 51, 0, 7});
       },
       "RGB(1 - 0.2 - 0)"},
      {"floats", [] { return QBColor(1.5f, -0.25f, 2.0f); }, "RGB(1.5 - -0.25 - 2)"},
      {"hex", [] { return QBColor("#FF3300"); }, "RGB(1 - 0.2 - 0)"},
      {"hex string", [] { return QBColor(std::string("#ff3300")); }, "RGB(1 - 0.2 - 0)"},
      {"short hex", [] { return QBColor("#F30"); }, "RGB(0 - 0 - 0)HSV(0 - 0 - 0)HSL(0 - 0 - 0)"},
      {"null hex", [] { return QBColor(static_cast<const char*>(nullptr)); },
       "RGB(0 - 0 - 0)HSV(0 - 0 - 0)HSL(0 - 0 - 0)"},
      {"red", [] { return QBColor::red(); }, "RGB(1 - 0 - 0)"},
      {"green", [] { return QBColor::green(); }, "RGB(0 - 1 - 0)"},
      {"white", [] { return QBColor::white(); }, "RGB(1 - 1 - 1)"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.make().ToString(), test.text);
  }
}

// Compared exactly: black must not pick up a rounding error on its way through XYZ to L*a*b*.
TEST(QBColorConstruction, DefaultIsBlackInEverySpace) {
  const QBColor c;
  for (const float value : {c.r(), c.g(), c.b(), c.h(), c.s(), c.v(), c.H(), c.S(), c.L(), c.X(), c.Y(), c.Z(),
                            c.CieL(), c.Ciea(), c.Cieb()}) {
    EXPECT_EQ(value, 0.0f);
  }
}

// A constructor has no result to return, so a bad digit throws here, where Set returns false. Text
// of the wrong length is no error and gives black.
TEST(QBColorConstruction, HexWithAGroupThatIsNotHexadecimalThrows) {
  EXPECT_THROW(QBColor("#GG0000"), std::invalid_argument);
  EXPECT_THROW(QBColor(std::string("#00FF0Z")), std::invalid_argument);
}

TEST(QBColorConstruction, CopyTakesEveryRepresentationAndThenGoesItsOwnWay) {
  QBColor original = FromHsv(0.25f, 0.5f, 0.75f);
  // Reading H makes HSL current as well, so the copy has two flags to take over.
  original.H();
  QBColor copy(original);
  EXPECT_EQ(copy.ToString(), original.ToString());
  EXPECT_EQ(Current(copy), "hsv hsl");
  // This write clears the copy's HSV and HSL flags; the original must keep both.
  copy.r(0.0f);
  EXPECT_EQ(Current(original), "hsv hsl");
  EXPECT_EQ(original.h(), 0.25f);
}

TEST(QBColorConstruction, StaticColoursAreNewOnEveryAccess) {
  // Changing one white must not reach the next, which would happen if the colour were a shared
  // object.
  QBColor first = QBColor::white();
  first.g(0.0f);
  EXPECT_EQ(QBColor::white().g(), 1.0f);
}

TEST(QBColorSetters, BlackWhiteAndEngineColour) {
  QBColor c(0.2f, 0.4f, 0.6f);
  // Reading L* makes XYZ and L*a*b* current, so the white set next has old values to discard.
  // Black and white leave RGB, HSV and HSL current, and nothing else.
  c.CieL();
  c.SetWhite();
  EXPECT_EQ(c.ToString(), "RGB(1 - 1 - 1)HSV(0 - 0 - 1)HSL(0 - 0 - 1)");
  c.SetBlack();
  EXPECT_EQ(c.ToString(), "RGB(0 - 0 - 0)HSV(0 - 0 - 0)HSL(0 - 0 - 0)");
  c.H();
  // Setting from a vector leaves RGB alone current, so the HSV and HSL groups disappear from the
  // text, and the alpha of 0.1 is dropped.
  c.Set(glm::vec4(0.25f, 0.5f, 0.75f, 0.1f));
  EXPECT_EQ(c.ToString(), "RGB(0.25 - 0.5 - 0.75)");
}

TEST(QBColorSetters, GetColorDerivesRgbAndIsOpaque) {
  const QBColor c = FromHsv(2 / 3.0f, 1, 1);
  const glm::vec4 color = c.GetColor();
  EXPECT_NEAR(color.r, 0, 1e-6f);
  EXPECT_NEAR(color.g, 0, 1e-6f);
  EXPECT_NEAR(color.b, 1, 1e-6f);
  // The class keeps no alpha, so the vector comes out opaque. The colour is const, yet reading it
  // adds RGB to its current representations.
  EXPECT_EQ(color.a, 1.0f);
  EXPECT_EQ(Current(c), "rgb hsv");
}

TEST(QBColorHex, SetReadsSixDigitsInEitherCase) {
  struct Case {
    const char* text;
    glm::vec3 rgb;
  };
  const std::vector<Case> cases = {
      {"#FFEFBA", {1, 239 / 255.0f, 186 / 255.0f}},
      {"#ffefba", {1, 239 / 255.0f, 186 / 255.0f}},
      {"#00fF7f", {0, 1, 127 / 255.0f}},
      {"#000000", {0, 0, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    QBColor c;
    EXPECT_TRUE(c.Set(test.text));
    EXPECT_EQ(Current(c), "rgb");
    // A tolerance of 0 asks for exactly the byte divided by 255, with no further rounding.
    ExpectRgb(c, test.rgb, 0.0f);
  }
}

TEST(QBColorHex, SetWithTextOfAnotherShapeMakesBlack) {
  // The shape is a '#' followed by six more characters. Two of these have seven characters but
  // start with something else.
  const std::vector<const char*> texts = {nullptr, "", "FFEFBA", "#FFF", "#FFEFBA0", "XFFEFBA", " #FFEFB"};
  for (const char* text : texts) {
    // SCOPED_TRACE must not be given the null text itself.
    SCOPED_TRACE(text == nullptr ? "null" : text);
    QBColor c(0.2f, 0.4f, 0.6f);
    c.CieL();
    // Text of the wrong shape counts as success and resets the colour to black. Only a bad digit
    // in text of the right shape returns false.
    EXPECT_TRUE(c.Set(text));
    EXPECT_EQ(c.ToString(), "RGB(0 - 0 - 0)HSV(0 - 0 - 0)HSL(0 - 0 - 0)");
  }
}

TEST(QBColorHex, SetWithAGroupThatIsNotHexadecimalFailsAndChangesNothing) {
  // A bad pair is tried in each of the three positions. Signs, a space and a 0x prefix are there
  // because common number parsers accept them, and the last text ends in a byte that is no digit.
  const std::vector<std::string> texts = {"#GG0000", "#00GG00", "#0000GG", "#-10000",
                                          "#+F0000", "# F0000", "#0x0000", "#00000\xC3"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    QBColor c(0.2f, 0.4f, 0.6f);
    c.h();
    // Taken after reading h, so the comparison covers the flags as well as the values.
    const std::string before = c.ToString();
    EXPECT_FALSE(c.Set(text));
    EXPECT_EQ(c.ToString(), before);
  }
}

TEST(QBColorHex, EveryByteValueSurvivesARoundTrip) {
  for (int byte = 0; byte < 256; ++byte) {
    // Room for the '#', six digits and the terminating zero.
    char text[8];
    // The channels run differently so that a swap would show: byte 100 gives 100, 155 and 188, or
    // #649BBC. As 7 is odd, the last channel also meets each of the 256 values once.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte, 255 - byte, (byte * 7) % 256);
    QBColor c;
    ASSERT_TRUE(c.Set(text));
    // ToHex truncates, so a byte divided by 255 and multiplied again must not land just below
    // itself, or it would print one too low.
    EXPECT_EQ(c.ToHex(), text);
  }
}

TEST(QBColorHex, ChannelsAreTruncatedAndWrappedToTheirLowByte) {
  struct Case {
    glm::vec3 rgb;
    const char* hex;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 0.999 * 255 is 254.7 and becomes FE, not FF. -1 / 255 gives -1, whose low byte is FF, and 2.0
  // gives 510, whose low byte is FE. Values too large for an integer, and NaN, give 00.
  const std::vector<Case> cases = {
      {{0.999f, 0.5f, 0.0f}, "#FE7F00"},
      {{1, 1, 1}, "#FFFFFF"},
      {{254.7f / 255, 1 / 255.0f, 0.0039f}, "#FE0100"},
      {{-1 / 255.0f, -0.001f, 2.0f}, "#FF00FE"},
      {{1e20f, nan, -1e20f}, "#000000"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.hex);
    EXPECT_EQ(QBColor(test.rgb.r, test.rgb.g, test.rgb.b).ToHex(), test.hex);
    EXPECT_EQ(QBColor::ColorToHex(glm::vec4(test.rgb, 0.5f)), test.hex);
  }
}

TEST(QBColorHex, ToHexDerivesRgbFirst) {
  QBColor c = QBColor::red();
  // This write leaves the stored RGB at red and no longer current; printing without deriving would
  // give #FF0000.
  c.h(1 / 3.0f);
  EXPECT_EQ(c.ToHex(), "#00FF00");
}

TEST(QBColorHex, ByteColourPrintsItsChannelsWithoutAlpha) {
  EXPECT_EQ(QBColor::ColorToHex(engine::Rgba8{255, 16, 1, 7}), "#FF1001");
  EXPECT_EQ(QBColor::ColorToHex(engine::Rgba8{0, 171, 205, 255}), "#00ABCD");
}

TEST(QBColorHex, HexToColorReadsValidTextAndLogsOnlyBadGroups) {
  struct Case {
    const char* text;
    glm::vec4 color;
    bool logged;
  };
  // Wrong shape and bad digits both give opaque black, and only bad digits are logged. A character
  // beyond the basic plane counts as two: with five digits and the '#' that makes eight and the
  // shape is wrong, with four it makes seven and the digits are at fault. Each invalid byte counts
  // as one.
  const std::vector<Case> cases = {
      {"#FFEFBA", {1, 239 / 255.0f, 186 / 255.0f, 1}, false},
      {"#27194e", {39 / 255.0f, 25 / 255.0f, 78 / 255.0f, 1}, false},
      {"FFEFBA", {0, 0, 0, 1}, false},
      {"#FFF", {0, 0, 0, 1}, false},
      {"", {0, 0, 0, 1}, false},
      {nullptr, {0, 0, 0, 1}, false},
      {"#FFEFBA00", {0, 0, 0, 1}, false},
      {"#GG0000", {0, 0, 0, 1}, true},
      {"#12345z", {0, 0, 0, 1}, true},
      // Characters are counted, not bytes: seven characters in nine bytes
      // have the shape and fail on the digit; six in seven do not.
      {"#\u00e912345", {0, 0, 0, 1}, true},
      {"#12345\u00e9", {0, 0, 0, 1}, true},
      {"#\u00e91234", {0, 0, 0, 1}, false},
      {"#\U0001F43112345", {0, 0, 0, 1}, false},
      {"#\U0001F4311234", {0, 0, 0, 1}, true},
      {"#\xff\xfe"
       "1234",
       {0, 0, 0, 1},
       true},
  };
  for (const Case& test : cases) {
    // The expected message is built from a string, which must not be constructed from null.
    const std::string text = test.text == nullptr ? "" : test.text;
    SCOPED_TRACE(test.text == nullptr ? "null" : test.text);
    // A new capture for each case, so that records of an earlier one are not counted.
    engine::LogCapture log;
    EXPECT_EQ(QBColor::HexToColor(test.text), test.color);
    if (test.logged) {
      ASSERT_EQ(log.records().size(), 1u);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot parse hex value " + text));
    } else {
      EXPECT_TRUE(log.records().empty());
    }
  }
}

TEST(QBColorCompare, IsCloseNeedsEveryHsvDifferenceStrictlyUnderItsLimit) {
  struct Case {
    glm::vec3 a;
    glm::vec3 b;
    bool close;
  };
  // A hue difference of 0.25 passes and 0.3 does not; for saturation and value 0.15 passes and 0.2
  // does not. Hue is compared as a plain number: 0.02 and 0.98 are neighbours on the circle but
  // differ by 0.96 and count as far apart.
  const std::vector<Case> cases = {
      {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true},  {{0.0f, 0.5f, 0.5f}, {0.25f, 0.65f, 0.35f}, true},
      {{0.0f, 0.5f, 0.5f}, {0.3f, 0.5f, 0.5f}, false}, {{0.5f, 0.0f, 0.5f}, {0.5f, 0.2f, 0.5f}, false},
      {{0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.2f}, false}, {{0.02f, 1.0f, 1.0f}, {0.98f, 1.0f, 1.0f}, false},
  };
  for (const Case& test : cases) {
    const QBColor a = FromHsv(test.a[0], test.a[1], test.a[2]);
    const QBColor b = FromHsv(test.b[0], test.b[1], test.b[2]);
    // The distance from the start of the table gives the index of the case in the failure text.
    EXPECT_EQ(a.IsClose(b), test.close) << "case " << (&test - cases.data());
    EXPECT_EQ(b.IsClose(a), test.close) << "case " << (&test - cases.data());
  }
}

TEST(QBColorCompare, IsCloseDerivesHsvOnBothSides) {
  const QBColor a = QBColor::red();
  const QBColor b(0.9f, 0.05f, 0.05f);
  EXPECT_TRUE(a.IsClose(b));
  // Comparing derives HSV on both colours, even though both are const, and leaves their RGB
  // current.
  EXPECT_EQ(Current(a), "rgb hsv");
  EXPECT_EQ(Current(b), "rgb hsv");
  EXPECT_FALSE(a.IsClose(QBColor::green()));
}

TEST(QBColorCompare, DistanceIsTheCie1976ColourDifference) {
  struct Case {
    QBColor a;
    QBColor b;
    float distance;
  };
  // The distance is the straight line in L*a*b*. Red and green differ by about 34.49, 166.28 and
  // 15.98, and the root of the summed squares is about 170.57. Black and white differ in L* alone,
  // by 100.
  const std::vector<Case> cases = {
      {QBColor::red(), QBColor::green(), 170.5652f},
      {QBColor::red(), QBColor::white(), 114.5316f},
      {QBColor(0.6f, 0.8f, 0.2f), QBColor(0.6f, 0.8f, 0.2f), 0.0f},
      {QBColor(), QBColor::white(), 100.0f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.distance);
    EXPECT_NEAR(test.a.DistanceWith(test.b), test.distance, 1e-3f);
    EXPECT_NEAR(test.b.DistanceWith(test.a), test.distance, 1e-3f);
    // The derived L*a*b* stays current on both sides after the comparison.
    EXPECT_TRUE(test.a.cieLab);
    EXPECT_TRUE(test.b.cieLab);
  }
}

TEST(QBColorVerify, WarnsAboutEachChannelAboveOneWhileRgbIsCurrent) {
  struct Case {
    std::function<QBColor()> make;
    std::vector<std::string> warnings;
  };
  // Exactly 1 gives no warning, and neither does a channel far below 0; the warnings come in the
  // order red, green, blue.
  const std::vector<Case> cases = {
      {[] { return QBColor(1.5f, 0.5f, 2.0f); }, {"_r > 1.0f", "_b > 1.0f"}},
      {[] { return QBColor(3.0f, 1.0001f, 1.2f); }, {"_r > 1.0f", "_g > 1.0f", "_b > 1.0f"}},
      {[] { return QBColor(1.0f, -5.0f, 1.0f); }, {}},
      {[] {
         QBColor c(2.0f, 2.0f, 2.0f);
         // Writing the hue leaves RGB no longer current, so its stored channels of 2 are not
         // reported.
         c.h(0.5f);
         return c;
       },
       {}},
  };
  for (const Case& test : cases) {
    const QBColor c = test.make();
    const std::string before = c.ToString();
    engine::LogCapture log;
    c.Verify();
    EXPECT_EQ(log.messages(), test.warnings) << before;
    for (const engine::LogRecord& record : log.records()) {
      EXPECT_EQ(record.level, engine::LogLevel::Warning);
    }
    // Verify only reports: it neither clamps a channel nor derives a representation.
    EXPECT_EQ(c.ToString(), before);
  }
}

TEST(QBColorText, PrintsTheCurrentGroupsInTheirFixedOrder) {
  struct Case {
    const char* name;
    std::function<QBColor()> make;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"shortest float text", [] { return QBColor(0.1f, 1 / 3.0f, 2.5f); }, "RGB(0.1 - 0.33333334 - 2.5)"},
      {"after reading s",
       [] {
         QBColor c(0.0f, 0.5f, 0.5f);
         c.s();
         return c;
       },
       "RGB(0 - 0.5 - 0.5)HSV(0.5 - 1 - 0.5)"},
      {"after reading H",
       [] {
         QBColor c(0.0f, 0.5f, 0.5f);
         c.H();
         return c;
       },
       "RGB(0 - 0.5 - 0.5)HSV(0.5 - 1 - 0.5)HSL(0.5 - 1 - 0.25)"},
      {"after reading X",
       [] {
         QBColor c(0.0f, 0.0f, 0.0f);
         c.X();
         return c;
       },
       "RGB(0 - 0 - 0)XYZ(0 - 0 - 0)"},
      {"HSL alone",
       [] {
         QBColor c;
         // A default colour starts with three groups current; this write reduces them to HSL, with
         // the other two components still 0.
         c.H(0.5f);
         return c;
       },
       "HSL(0.5 - 0 - 0)"},
      {"XYZ then L*a*b*",
       [] {
         QBColor c;
         c.X(0.0f);
         c.CieL();
         return c;
       },
       "XYZ(0 - 0 - 0)CieLab(0 - 0 - 0)"},
      {"all five",
       [] {
         QBColor c;
         // Three groups are current from the start, and reading L* adds XYZ and L*a*b*.
         c.CieL();
         return c;
       },
       "RGB(0 - 0 - 0)HSV(0 - 0 - 0)HSL(0 - 0 - 0)XYZ(0 - 0 - 0)CieLab(0 - 0 - 0)"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const QBColor c = test.make();
    EXPECT_EQ(c.ToString(), test.text);
    // Printed a second time, because a group derived by the first call would appear only now.
    EXPECT_EQ(c.ToString(), test.text) << "printing must not derive anything";
  }
}

}  // namespace
