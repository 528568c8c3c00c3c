/*
 * Checks the geometry helpers against values worked out by hand: 2D vectors and angles, growing a
 * rectangle, normalising a point in bounds, and drawing random points. The second half projects UI
 * elements to screen rectangles inside a headless world. Its fixture sets the screen size, places
 * cameras and builds a world-space sign whose size in pixels follows from the field of view.
 * Overlay elements go through the same call but must come out independent of the camera.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
constexpr float kPi = std::numbers::pi_v<float>;

// The tolerance is absolute. It is needed because the cosine of a float pi / 2 is not exactly
// zero, so quarter turns leave tiny remainders.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

TEST(QuibraGeometry, VectorHelpers) {
  EXPECT_EQ(QuibraExtensions::GetVector2(Vec3(1, 2, 3)), Vec2(1, 2));
  // The two factors apply to their own axes: 2 * 0.5 = 1 and -3 * 4 = -12.
  EXPECT_EQ(QuibraExtensions::Scale(Vec2(2, -3), 0.5f, 4), Vec2(1, -12));
  // Angles are in radians and a positive one turns counter-clockwise, from +x towards +y.
  ExpectNear(QuibraExtensions::Rotate(Vec2(1, 0), kPi / 2), Vec2(0, 1));
  ExpectNear(QuibraExtensions::Rotate(Vec2(0, 2), kPi / 2), Vec2(-2, 0));
  ExpectNear(QuibraExtensions::Rotate(Vec2(1, 1), -kPi / 4), Vec2(std::sqrt(2.0f), 0));
  // (-3)^2 + 4^2 = 25; no square root is taken.
  EXPECT_FLOAT_EQ(QuibraExtensions::DistanceSqr(Vec2(1, 2), Vec2(4, -2)), 25);
}

TEST(QuibraGeometry, AnglesAreMeasuredFromUpTowardsTheRight) {
  struct Case {
    Vec2 v;
    float angle;
    float positive;
  };
  // Angle lies between -pi and pi, with straight down giving +pi. AnglePositif adds a full turn to
  // negative results only: left is -pi/2, which becomes 3 pi/2.
  const Case cases[] = {
      {{0, 1}, 0, 0},      {{1, 0}, kPi / 2, kPi / 2},       {{-1, 0}, -kPi / 2, 3 * kPi / 2},
      {{0, -1}, kPi, kPi}, {{-1, 1}, -kPi / 4, 7 * kPi / 4}, {{-1, -1}, -3 * kPi / 4, 5 * kPi / 4},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(QuibraExtensions::Angle(c.v), c.angle, 1e-6f) << c.v.x << "," << c.v.y;
    const float positive = QuibraExtensions::AnglePositif(c.v);
    EXPECT_NEAR(positive, c.positive, 1e-6f) << c.v.x << "," << c.v.y;
    // Checked apart from the value, since the tolerance alone would let a tiny negative angle pass
    // where 0 is expected.
    EXPECT_GE(positive, 0.0f);
  }
}

TEST(QuibraGeometry, AddGrowsTheRectangleJustEnough) {
  struct Case {
    Rect rect;
    Vec2 point;
    Rect expected;
  };
  // A point outside moves only the edges it lies beyond, the opposite ones stay. Adding (-1, 0.5)
  // to the unit square moves the left edge to -1, and the width becomes 2 to keep the right edge
  // at 1. Points inside or on the border change nothing, and neither does adding its own position
  // to a rectangle of zero size.
  const Case cases[] = {
      {{0, 0, 1, 1}, {-1, 0.5f}, {-1, 0, 2, 1}},    {{0, 0, 1, 1}, {3, 2}, {0, 0, 3, 2}},
      {{0, 0, 1, 1}, {0.5f, -3}, {0, -3, 1, 4}},    {{0, 0, 1, 1}, {-2, 5}, {-2, 0, 3, 5}},
      {{0, 0, 1, 1}, {0.25f, 0.75f}, {0, 0, 1, 1}}, {{0, 0, 1, 1}, {1, 0}, {0, 0, 1, 1}},
      {{2, 2, 0, 0}, {2, 2}, {2, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    // Add changes the rectangle in place; the copy keeps the original for the failure message.
    Rect r = c.rect;
    QuibraExtensions::Add(r, c.point);
    EXPECT_EQ(r, c.expected) << engine::ToString(c.rect) << " + " << c.point.x << "," << c.point.y;
  }
}

TEST(QuibraGeometry, PointToNormalizedClampsAndHandlesFlatBounds) {
  const auto bounds = engine::Bounds::FromMinMax({0, 0, 0}, {2, 4, 1});
  // The bounds are 2 wide and 4 high, so (1, 1) gives 1/2 and 1/4.
  ExpectNear(QuibraExtensions::PointToNormalized(bounds, {1, 1}), {0.5f, 0.25f});
  ExpectNear(QuibraExtensions::PointToNormalized(bounds, {5, 9}), {1, 1});
  ExpectNear(QuibraExtensions::PointToNormalized(bounds, {-1, -9}), {0, 0});
  // These bounds have no width. The x result must be 0 for whatever x comes in, where a plain
  // division would give NaN or infinity, while y is still normalised as usual.
  const auto flat = engine::Bounds::FromMinMax({3, 0, 0}, {3, 4, 0});
  ExpectNear(QuibraExtensions::PointToNormalized(flat, {3, 2}), {0, 0.5f});
  ExpectNear(QuibraExtensions::PointToNormalized(flat, {10, 2}), {0, 0.5f});
}

TEST(QuibraGeometry, RandomPointOfAnEngineRect) {
  // Checked while compiling: the engine's rectangle has to satisfy QuibraRect.
  static_assert(QuibraRect<Rect>);
  engine::Random rng(3);
  engine::SetCurrentRandom(&rng);
  const Rect rect{-2, 10, 4, 0.5f};
  // Starts inverted, low corner huge and high corner hugely negative, so that the first point
  // replaces both.
  Vec2 lo{1e9f}, hi{-1e9f};
  for (int i = 0; i < 2000; ++i) {
    const Vec2 p = QuibraExtensions::Random(rect);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The generator is a local of this test, so the global pointer to it has to be cleared before it
  // goes out of scope.
  engine::SetCurrentRandom(nullptr);
  EXPECT_GE(lo.x, -2.0f);
  EXPECT_LE(hi.x, 2.0f);
  EXPECT_GE(lo.y, 10.0f);
  EXPECT_LE(hi.y, 10.5f);
  // 2000 draws should nearly fill the width of 4. A range that ignored the width would stay inside
  // the bounds checked above yet fail here.
  EXPECT_GT(hi.x - lo.x, 3.9f) << "the width is read from the rectangle's field";
  EXPECT_GT(hi.y - lo.y, 0.45f);
}

// Screen 1000 x 500; a camera at the origin looking along +z with 60 degrees of
// vertical view sees 2 * 10 * tan 30 = 11.547 units over 500 pixels at depth 10.
class QuibraScreenRectTest : public ::testing::Test {
protected:
  void SetUp() override { engine::Screen::SetSize(1000, 500); }
  // The screen size outlives the fixture, so it is set to 1280 x 720 again for the tests that
  // follow.
  void TearDown() override { engine::Screen::SetSize(1280, 720); }

  // The tag is what lets GetScreenRect find a camera when none is passed. The world owns the
  // object, so the reference is good as long as w is.
  engine::Camera& MakeCamera(const char* name, Vec3 position, bool main) {
    auto& o = w.Create(name);
    if (main) o.tag("MainCamera");
    o.node().localPosition(position);
    return o.Attach<engine::Camera>();
  }

  // A 4 x 2 world-space canvas centred at (0, 0, 10) holding a stretched face.
  engine::RectNode& WorldSign() {
    auto& sign = w.Create("Sign");
    sign.node().localPosition({0, 0, 10});
    sign.Attach<engine::RectNode>().sizeOffset({4, 2});
    sign.Attach<engine::Canvas>().placement = engine::CanvasPlacement::World;
    auto& face = w.Create("Face", &sign).Attach<engine::RectNode>();
    // Anchors at the parent's two opposite corners and a zero size offset make the face exactly as
    // large as the sign, 4 x 2.
    face.anchors({Vec2(0), Vec2(1)});
    face.sizeOffset(Vec2(0));
    return face;
  }

  // About 43.3 pixels per unit, valid only at depth 10, where WorldSign puts the sign.
  static constexpr float kPixelsPerUnit = 500.0f / 11.5470054f;
  engine::testing::HeadlessWorld w;
};

TEST_F(QuibraScreenRectTest, WorldSpaceElementsAreProjectedByTheCamera) {
  engine::RectNode& face = WorldSign();
  EXPECT_EQ(QuibraExtensions::GetScreenRect(face), Rect{}) << "no camera at all";

  MakeCamera("Main", {0, 0, 0}, true);
  const float u = kPixelsPerUnit;
  // No camera is passed, so the tagged one is used. The face reaches 2 units left and right of the
  // centre (500, 250) and 1 unit up and down.
  ExpectRect(QuibraExtensions::GetScreenRect(face), {500 - 2 * u, 250 - u, 4 * u, 2 * u}, 0.05f);

  const engine::Camera& side = MakeCamera("Side", {2, 1, 0}, false);
  // A camera passed in wins over the main one. Standing 2 to the right and 1 higher, it sees the
  // sign shifted by 2u left and u down; the size stays, as the depth is still 10.
  ExpectRect(QuibraExtensions::GetScreenRect(face, &side), {500 - 4 * u, 250 - 2 * u, 4 * u, 2 * u}, 0.05f);
}

TEST_F(QuibraScreenRectTest, TheRectangleIsSpannedByTheTopLeftAndBottomRightCorners) {
  engine::RectNode& face = WorldSign();
  const engine::Camera& eye = MakeCamera("Main", {0, 0, 0}, true);
  // Turned upside down, the top-left corner lands at the bottom right: still a positive size.
  face.object().node().localEulerAngles({0, 0, 180});
  const float u = kPixelsPerUnit;
  ExpectRect(QuibraExtensions::GetScreenRect(face, &eye), {500 - 2 * u, 250 - u, 4 * u, 2 * u}, 0.05f);
  // Turned by 45 degrees only the diagonal's span counts, not the whole turned box.
  face.object().node().localEulerAngles({0, 0, 45});
  // The corners (-2, 1) and (2, -1) turned by 45 degrees either way are 3/sqrt(2) apart
  // on one axis and 1/sqrt(2) on the other; the whole box spans 3 sqrt(2) on both.
  const Rect turned = QuibraExtensions::GetScreenRect(face, &eye);
  // The diagonal (4, -2) turned by 45 degrees spans (4 + 2)/sqrt(2) = 3 sqrt(2) one way and (4 -
  // 2)/sqrt(2) = sqrt(2) the other. Taking max and min leaves open which axis gets which.
  EXPECT_NEAR(std::max(turned.width, turned.height), 3 * std::sqrt(2.0f) * u, 0.1f);
  EXPECT_NEAR(std::min(turned.width, turned.height), std::sqrt(2.0f) * u, 0.1f);
  EXPECT_NEAR(turned.center().x, 500, 0.05f);
  EXPECT_NEAR(turned.center().y, 250, 0.05f);
}

TEST_F(QuibraScreenRectTest, OverlayElementsAreAlreadyInScreenPixels) {
  auto& canvasObject = w.Create("Canvas");
  canvasObject.Attach<engine::RectNode>();
  auto& canvas = canvasObject.Attach<engine::Canvas>();
  canvas.scaling = engine::CanvasScaling::FixedPixels;
  canvas.constantScaleFactor = 2;
  auto& box = w.Create("Box", &canvasObject).Attach<engine::RectNode>();
  box.anchors({Vec2(0), Vec2(0)});
  // With anchors and pivot at zero, the anchored position is that of the box's own zero corner,
  // measured from the canvas's.
  box.pivot(Vec2(0));
  box.sizeOffset({150, 50});
  box.anchoredPosition({10, 20});

  // The scale factor 2 applies to position and size alike: (10, 20) becomes (20, 40) and 150 x 50
  // becomes 300 x 100.
  const Rect expected{20, 40, 300, 100};
  ExpectRect(QuibraExtensions::GetScreenRect(box), expected, 1e-3f);
  const engine::Camera& eye = MakeCamera("Main", {5, 5, -5}, true);
  // The call above ran with no camera in the world; an off-centre one passed in must not change
  // the result.
  ExpectRect(QuibraExtensions::GetScreenRect(box, &eye), expected, 1e-3f);
}

}  // namespace
