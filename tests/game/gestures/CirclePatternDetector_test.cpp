// The circle gesture through pointer strokes: the closed and the unclosed
// rule, the worked arcs, the cooldown, and the capture line over time.

#include "game/gestures/CirclePatternDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/trail_renderer.h"
#include "tests/game/gestures/gesture_level_test.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Game::CircleKind;
using Game::CirclePatternDetector;
using Game::Enemy;

constexpr float kPi = 3.14159265f;

// n evenly spaced points on an arc of `radius` from angle 0 over `degrees`,
// as (right, up) offsets on the cursor plane.
std::vector<Vec2> Arc(float radius, float degrees, int n = 40) {
  // Dividing by n - 1 puts the last point exactly at `degrees`, so n must be at least 2. 40 points
  // over 300 degrees lie about 7.7 degrees apart.
  std::vector<Vec2> points;
  for (int i = 0; i < n; ++i) {
    const float a = degrees * kPi / 180.0f * static_cast<float>(i) / static_cast<float>(n - 1);
    points.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return points;
}

class CircleTest : public gametest::GestureLevelTest {
protected:
  engine::TrailRenderer& Trail() { return *w.world().Find("GameCursor/Trail")->Find<engine::TrailRenderer>(); }

  // A stroke through points of the cursor plane.
  void PlaneStroke(const std::vector<Vec2>& plane, bool release = true) {
    // With release false the finger stays down, so a test can look at the trail before the
    // unclosed rule is applied at release.
    std::vector<Vec2> screen;
    for (const Vec2& p : plane) screen.push_back(ScreenOfPlanePoint(p.x, p.y));
    Stroke(screen, release);
  }
  // A loop of `radius` pixels around a screen point that overshoots its start and so crosses itself,
  // drawn in `steps` frames.
  static std::vector<Vec2> Loop(Vec2 center, float radius, int steps = 36) {
    std::vector<Vec2> loop;
    for (int i = 0; i <= steps; ++i) {
      // 1.15 turns are 414 degrees, so the last 54 run over the start of the loop. With 36 steps
      // the 37 points lie 11.5 degrees apart.
      const float a = 2.0f * kPi * 1.15f * static_cast<float>(i) / static_cast<float>(steps);
      loop.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    return loop;
  }
  void LoopAround(Vec2 center, float radius, bool release = true) { Stroke(Loop(center, radius), release); }
  // Moves only: the finger stays down.
  void MoveThrough(const std::vector<Vec2>& screen) {
    for (const Vec2& p : screen) MoveTo(p);
  }
  static bool Outlined(const Enemy& enemy) { return enemy.Find<engine::Outline>()->enabled(); }
};

// The worked examples: 40 points on an arc, with the ends, fit and angle they give.
TEST(CircleFit, TheWorkedArcsGiveTheirEndsFitVarianceAndAngle) {
  // A value of -1 means that the case does not check that number.
  struct Case {
    float radius, degrees;
    float ends, fitted, variance, angle;
  };
  // The ends are the chord 2 * r * sin(degrees / 2): 2 * 0.6 * sin(150) = 0.60, and 2 * 0.6 *
  // sin(120) = 1.04. The fitted centre is the mean of the points, which lies away from the gap;
  // seen from there the gap looks narrower, so 300 degrees reads as 308.
  const Case cases[] = {
      {0.6f, 300, 0.60f, 0.59f, 0.004f, 308},
      {0.6f, 260, -1, -1, -1, 283},
      {0.6f, 240, 1.04f, -1, -1, -1},
      {0.55f, 230, 0.997f, 0.48f, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.radius) + " over " + std::to_string(c.degrees));
    std::vector<Vec3> points;
    for (const Vec2& p : Arc(c.radius, c.degrees)) points.emplace_back(p.x, p.y, 0.0f);
    const auto fit = CirclePatternDetector::CalculateCenterAndRadius(points);
    if (c.ends > 0) {
      EXPECT_NEAR(glm::distance(points.front(), points.back()), c.ends, 0.005f);
    }
    if (c.fitted > 0) {
      EXPECT_NEAR(fit.radius, c.fitted, 0.005f);
    }
    if (c.variance > 0) {
      EXPECT_NEAR(CirclePatternDetector::CalculateRadiusVariance(points, fit.center, fit.radius), c.variance, 0.0015f);
    }
    if (c.angle > 0) {
      EXPECT_NEAR(CirclePatternDetector::CalculateTotalAngle(points, fit.center), c.angle, 1.5f);
    }
  }
}

// recognised and erased are separate because a stroke can fail to count as a circle and still have
// its trail cleared.
struct ArcCase {
  const char* name;
  float radius, degrees;
  int points;
  bool recognised, erased;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class UnclosedArcTest : public CircleTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(UnclosedArcTest, AtReleaseTheArcIsReadAsTheWorkedExamplesSay) {
  const ArcCase& c = GetParam();
  LoadLevel();
  // The enemy stands at (0, 0.2) on the cursor plane, inside the arcs, so its capture depends on
  // the recognition alone.
  Enemy& inside = Spawn("test/circle", GroundUnder(ScreenOfPlanePoint(0.0f, 0.2f)));
  PlaneStroke(Arc(c.radius, c.degrees, c.points), false);
  // One trail position per point; without this the cases with nine and ten points would not test
  // the counts they name.
  ASSERT_EQ(Trail().positionCount(), c.points);
  // Released at the arc's own last point, so the distance between the ends stays that of the case.
  Release(ScreenOfPlanePoint(Arc(c.radius, c.degrees, c.points).back().x, Arc(c.radius, c.degrees, c.points).back().y));

  EXPECT_EQ(circle->CircleFormedThisSlice(), c.recognised);
  EXPECT_EQ(circle->circleKindThisSlice(),
            c.recognised ? std::optional<CircleKind>(CircleKind::Unclosed) : std::nullopt);
  EXPECT_EQ(Trail().positionCount(), c.erased ? 0 : c.points);
  EXPECT_EQ(inside.isCaptured, c.recognised);
  EXPECT_EQ(CountLines("Forme de cercle fermée détectée !"), 0) << "the unclosed rule logs nothing";
  // The hit comes when the half-second capture animation ends; 0.6 s leaves a margin.
  w.StepSeconds(0.6);
  EXPECT_EQ(inside.isDead, c.recognised);
}

INSTANTIATE_TEST_SUITE_P(WorkedArcs, UnclosedArcTest,
                         ::testing::Values(ArcCase{"r06_over_300", 0.6f, 300, 40, true, true},
                                           ArcCase{"r06_over_260", 0.6f, 260, 40, true, true},
                                           ArcCase{"r06_over_240_ends_too_far", 0.6f, 240, 40, false, false},
                                           ArcCase{"r055_over_230_too_small", 0.55f, 230, 40, false, true},
                                           ArcCase{"nine_points_too_few", 0.6f, 300, 9, false, false},
                                           ArcCase{"ten_points_enough", 0.6f, 300, 10, true, true}),
                         [](const ::testing::TestParamInfo<ArcCase>& tested) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // and underscores, which the case names above keep to.
                           return std::string(tested.param.name);
                         });

TEST_F(CircleTest, AStraightOrGentlyCurvedStrokeNeverCloses) {
  LoadLevel();
  // A shallow parabola from x = -0.8 to about 0.79: it does not cross itself and its ends stay
  // some 1.6 apart, so neither rule applies, not even at the release.
  std::vector<Vec2> line;
  for (int i = 0; i < 60; ++i) {
    const float x = -0.8f + 0.027f * static_cast<float>(i);
    line.emplace_back(x, 0.3f * x * x - 0.2f);
  }
  PlaneStroke(line);
  EXPECT_FALSE(circle->CircleFormedThisSlice());
}

TEST_F(CircleTest, ASmallLoopAtTheEndOfALongStrokeClosesAboutTheMeanOfTheWholeTrail) {
  LoadLevel();
  std::vector<Vec2> stroke;
  // The line runs along y = -0.3 from x = -0.9 to -0.03. The loop starts at (0, -0.3), straight
  // after it, and turns 396 degrees, so its last 36 cross its own beginning.
  for (int i = 0; i < 30; ++i) stroke.emplace_back(-0.9f + 0.03f * static_cast<float>(i), -0.3f);
  for (int i = 0; i <= 14; ++i) {
    const float a = -kPi / 2 + 2.2f * kPi * static_cast<float>(i) / 14.0f;
    stroke.emplace_back(0.0f + 0.15f * std::cos(a), -0.15f + 0.15f * std::sin(a));
  }
  PlaneStroke(stroke, false);
  ASSERT_TRUE(circle->CircleFormedThisSlice());
  EXPECT_EQ(circle->circleKindThisSlice(), CircleKind::Closed);
  // The capture line starts on the trail it was recognised from, whose mean lies on the long part.
  const auto* lr = w.world().Find("AnimatedCircle")->Find<engine::LineRenderer>();
  std::vector<Vec3> start = lr->GetPositions();
  // The loop adds only 15 points, so more than 30 positions show that the long part is in the
  // capture line too.
  ASSERT_GT(start.size(), 30u);
}

TEST_F(CircleTest, AfterACircleTheClosedTestRestsHalfASecondButTheUnclosedOneDoesNot) {
  LoadLevel();
  const Vec2 center = ScreenOfPlanePoint(0.0f, 0.0f);
  // The finger stays down, so the circle is recognised by the closed rule during the stroke and
  // not at a release.
  LoopAround(center, 120.0f, false);
  ASSERT_EQ(CountLines("Forme de cercle fermée détectée !"), 1);
  EXPECT_FALSE(Trail().emitting);
  EXPECT_FALSE(circle->canDetectCircle());
  w.StepFrames(1);
  EXPECT_EQ(Trail().positionCount(), 0) << "erased at the end of the frame of the recognition";

  // Still holding: another loop in the same slice forms nothing, even once the rest is over,
  // and the trail draws again after the rest.
  MoveThrough(Loop(center, 120.0f));
  // At one frame a point, the loop's 37 moves take about 0.58 s, longer than the half-second rest.
  EXPECT_TRUE(circle->canDetectCircle());
  EXPECT_TRUE(Trail().emitting);
  EXPECT_EQ(CountLines("Forme de cercle fermée détectée !"), 1);
  Release(center);

  // A quick circle, then at once a new slice: it cannot close during the rest...
  Stroke(Loop(center, 150.0f, 16));
  // At one frame a point, a 16-step loop lasts about 0.27 s, so the next one begins and ends
  // within the rest that this one started. A slower loop would outlast the rest and could close.
  ASSERT_EQ(CountLines("Forme de cercle fermée détectée !"), 2);
  Stroke(Loop(center, 150.0f, 16), false);
  EXPECT_FALSE(circle->CircleFormedThisSlice());
  EXPECT_EQ(CountLines("Forme de cercle fermée détectée !"), 2);
  Release(center);

  // ...but a slice during the rest can still end in an unclosed circle.
  Stroke(Loop(center, 150.0f, 16));
  // This loop crosses itself at its 15th point. With the 17 points of the stroke before, that is
  // over 32 frames after the last recognition, so the rest has just ended.
  ASSERT_EQ(CountLines("Forme de cercle fermée détectée !"), 3);
  // 20 points take about 0.31 s, so the release falls within the new rest.
  PlaneStroke(Arc(0.6f, 300, 20));
  EXPECT_EQ(circle->circleKindThisSlice(), CircleKind::Unclosed);
}

TEST_F(CircleTest, TheCaptureLineMorphsFromTheStrokeAndShrinksOntoTheEnemies) {
  LoadLevel();
  Enemy& enemy = Spawn("test/circle3", {0, 0, 0});
  const Vec2 center = ScreenOf(enemy.node().position());
  LoopAround(center, 130.0f, false);
  ASSERT_TRUE(enemy.isCaptured);
  auto* lr = w.world().Find("AnimatedCircle")->Find<engine::LineRenderer>();
  const auto& trail = Trail();
  EXPECT_EQ(lr->startColor, trail.startColor);
  EXPECT_EQ(lr->startWidth, trail.startWidth);

  // The radius about the enemies shrinks frame by frame, eased.
  float previous = 1e9f;
  int frames = 0;
  // The frame limit keeps the loop from running on for ever if the line is not removed; the check
  // after it then fails.
  while (w.world().Find("AnimatedCircle") && frames < 64) {
    float spread = 0.0f;
    // Spread is the distance from the enemy to the farthest point of the line, so it grows if even
    // one point moves outward beyond the rest.
    for (const Vec3& p : lr->GetPositions()) spread = std::max(spread, glm::distance(p, enemy.node().position()));
    EXPECT_LE(spread, previous + 1e-4f);
    previous = spread;
    w.StepFrames(1);
    ++frames;
  }
  EXPECT_LE(frames, 32) << "half a second from the recognition, which came before the end of the stroke";
  EXPECT_FALSE(enemy.isDead) << "three health points: the hit stuns";
  EXPECT_EQ(CountLines("Ennemy Tough hit with pattern Circle, requires Circle"), 1);
  const Vec3 standing = enemy.node().position();
  w.StepSeconds(1.0);
  EXPECT_EQ(enemy.node().position(), standing) << "captured for good";
}

TEST_F(CircleTest, PausingFreezesTheShrinkAndDelaysTheHit) {
  LoadLevel();
  Enemy& enemy = Spawn("test/circle", {0, 0, 0});
  LoopAround(ScreenOf(enemy.node().position()), 130.0f);
  ASSERT_TRUE(enemy.isCaptured);
  manager->TogglePause();
  // The line is copied only after a paused frame, so the comparison covers paused time alone.
  w.StepFrames(1);
  const auto* lr = w.world().Find("AnimatedCircle")->Find<engine::LineRenderer>();
  const std::vector<Vec3> frozen = lr->GetPositions();
  w.StepSeconds(2.0);
  EXPECT_EQ(lr->GetPositions(), frozen);
  EXPECT_FALSE(enemy.isDead);
  // Two seconds are four times the rest, so the cooldown must be counting unpaused time just as
  // the animation does.
  EXPECT_FALSE(circle->canDetectCircle());
  manager->TogglePause();
  // Enough for what remains of both the half-second animation and the half-second rest.
  w.StepSeconds(0.6);
  EXPECT_TRUE(enemy.isDead);
  EXPECT_TRUE(circle->canDetectCircle());
}

TEST_F(CircleTest, WithNoAnimationTimeTheHitFollowsAtOnce) {
  SceneOptions options;
  options.fields["CirclePatternDetector"] = {{"circleAnimationDuration", 0}};
  LoadLevel(options);
  Enemy& enemy = Spawn("test/circle", {0, 0, 0});
  LoopAround(ScreenOf(enemy.node().position()), 130.0f, false);
  // Checked before any further frame and with the finger still down: the hit belongs to the
  // recognition itself. The line object is looked for only after one more frame.
  EXPECT_TRUE(enemy.isDead);
  w.StepFrames(1);
  EXPECT_EQ(w.world().Find("AnimatedCircle"), nullptr);
}

TEST_F(CircleTest, WithoutACameraNoEnemyIsSelectedAndOneErrorIsLogged) {
  SceneOptions options;
  options.fields["CursorController"] = {{"camPC", nullptr}};
  LoadLevel(options);
  Spawn("test/circle", {0, 0, 0});
  // The enemy stands at the very centre of a 100-unit radius, so only the absent camera can
  // explain the empty result.
  EXPECT_TRUE(circle->GetEnemiesInCircle(Vec3(0.0f), 100.0f).empty());
  EXPECT_EQ(CountLines("CirclePatternDetector: no camera to find the enemies inside the circle"), 1);
}

}  // namespace
