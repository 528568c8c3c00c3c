// The three gestures played through pointer events on a level scene: each on
// the enemy kind that requires it and on one that does not.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/trail_renderer.h"
#include "tests/game/gestures/gesture_level_test.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Game::Enemy;

class GesturesTest : public gametest::GestureLevelTest {
protected:
  void SetUp() override {
    GestureLevelTest::SetUp();
    if (HasFatalFailure()) return;
    LoadLevel();
  }

  // The middle of an enemy's body, where a player aims.
  Vec2 Aim(const Enemy& enemy) const { return ScreenOf(enemy.node().position() + Vec3(0, 0.5f, 0)); }
  static bool Outlined(const Enemy& enemy) { return enemy.Find<engine::Outline>()->enabled(); }

  // A fast horizontal stroke across the whole screen at the enemy's height on screen.
  void CutThrough(const Enemy& enemy) {
    const float y = Aim(enemy).y;
    std::vector<Vec2> points;
    for (int i = 0; i <= 12; ++i) points.emplace_back(100.0f + 90.0f * static_cast<float>(i), y);
    Stroke(points);
  }

  // A loop of `radius` pixels around a screen point that overshoots its start, so the trail crosses
  // itself. Its steps are long enough for the crossing segments to pass the parallel test.
  void LoopAround(Vec2 center, float radius, int points = 48, float turns = 1.15f) {
    std::vector<Vec2> loop;
    for (int i = 0; i <= points; ++i) {
      const float a = 6.2831853f * turns * static_cast<float>(i) / static_cast<float>(points);
      loop.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    Stroke(loop);
  }
};

TEST_F(GesturesTest, ATapKillsTheEnemyUnderTheFingerThatRequiresATap) {
  Enemy& enemy = Spawn("test/tap", {1, 0, 0});
  Press(Aim(enemy));
  Release(Aim(enemy));

  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(manager->score, 10);
  EXPECT_EQ(CountLines("Enemy hit: Tapper"), 1);
  EXPECT_EQ(CountLines("Ennemy Tapper hit with pattern Tap, requires Tap"), 1);
  EXPECT_TRUE(tap->tappedThisSlice());
}

TEST_F(GesturesTest, AWrongGestureOnlyFlashesTheOutline) {
  Enemy& cutter = Spawn("test/cut", {-2, 0, 0});
  Enemy& tapper = Spawn("test/tap", {2, 0, 2});
  Enemy& circler = Spawn("test/circle", {0, 0, -1});

  Press(Aim(cutter));
  Release(Aim(cutter));
  EXPECT_EQ(CountLines("Ennemy Cutter hit with pattern Tap, requires Cut"), 1);
  CutThrough(tapper);
  EXPECT_EQ(CountLines("Ennemy Tapper hit with pattern Cut, requires Tap"), 1);
  Press(Aim(circler));
  Release(Aim(circler));

  for (const Enemy* enemy : {&cutter, &tapper, &circler}) {
    EXPECT_FALSE(enemy->isDead) << enemy->object().name();
    EXPECT_FALSE(enemy->isCaptured) << enemy->object().name();
    EXPECT_TRUE(Outlined(*enemy)) << enemy->object().name();
  }
  EXPECT_EQ(manager->score, 0);
  w.StepSeconds(0.85);
  for (const Enemy* enemy : {&cutter, &tapper, &circler}) EXPECT_FALSE(Outlined(*enemy));
}

TEST_F(GesturesTest, AFastStrokeCutsEveryEnemyItPassesThroughOnce) {
  Enemy& first = Spawn("test/cut", {-2, 0, 1});
  Enemy& second = Spawn("test/cut", {2, 0, 1});
  Enemy& tapper = Spawn("test/tap", {0, 0, 1});
  CutThrough(first);

  EXPECT_TRUE(first.isDead);
  EXPECT_TRUE(second.isDead);
  EXPECT_FALSE(tapper.isDead);
  EXPECT_TRUE(Outlined(tapper));
  EXPECT_EQ(manager->score, 20);
  EXPECT_EQ(CountLines("CutPatternDetector: Cut on Cutter (speed: "), 2);
  EXPECT_EQ(CountLines("CutPatternDetector: Cut on Tapper (speed: "), 1);
  EXPECT_EQ(cut->cutsThisSlice(), 3);
  EXPECT_FALSE(tap->tappedThisSlice());
}

TEST_F(GesturesTest, AClosedCircleCapturesAtOnceAndHitsHalfASecondLater) {
  Enemy& inside = Spawn("test/circle", {0, 0, 0});
  Enemy& wrong = Spawn("test/tap", {0.3f, 0, 0.3f});
  Enemy& outside = Spawn("test/circle", {4, 0, 2});
  const Vec2 center = ScreenOf(Vec3(0.15f, 0.25f, 0.15f));

  LoopAround(center, 110.0f);
  EXPECT_EQ(CountLines("Forme de cercle fermée détectée !"), 1);
  EXPECT_TRUE(inside.isCaptured);
  EXPECT_FALSE(inside.isDead);
  EXPECT_FALSE(wrong.isCaptured);
  EXPECT_TRUE(Outlined(wrong));
  EXPECT_FALSE(outside.isCaptured);
  EXPECT_EQ(circle->circleKindThisSlice(), Game::CircleKind::Closed);
  EXPECT_FALSE(tap->tappedThisSlice());
  EXPECT_EQ(cut->cutsThisSlice(), 0) << "a slow loop cuts nothing";

  // The capture line lives until the hit.
  ASSERT_NE(w.world().Find("AnimatedCircle"), nullptr);
  w.StepSeconds(0.5);
  EXPECT_TRUE(inside.isDead);
  EXPECT_FALSE(wrong.isDead);
  EXPECT_EQ(CountLines("Ennemy Circler hit with pattern Circle, requires Circle"), 1);
  EXPECT_EQ(CountLines("Ennemy Tapper hit with pattern Circle, requires Tap"), 1);
  w.StepFrames(1);
  EXPECT_EQ(w.world().Find("AnimatedCircle"), nullptr);
  EXPECT_FALSE(outside.isDead);
  EXPECT_EQ(manager->score, 10);
}

TEST_F(GesturesTest, ACircleAroundNothingShrinksOntoItsOwnCentreAndTouchesNoEnemy) {
  Enemy& far = Spawn("test/circle", {5, 0, 3});
  LoopAround(ScreenOf(Vec3(-3, 0, -1)), 100.0f, 36);
  ASSERT_EQ(CountLines("Forme de cercle fermée détectée !"), 1);
  // The line closes on itself; the last frame drawn puts every point on the fitted centre.
  std::vector<Vec3> last;
  int frames = 0;
  for (; frames < 64; ++frames) {
    engine::SceneObject* line = w.world().Find("AnimatedCircle");
    if (!line) break;
    EXPECT_TRUE(line->Find<engine::LineRenderer>()->loop);
    last = line->Find<engine::LineRenderer>()->GetPositions();
    w.StepFrames(1);
  }
  EXPECT_LT(frames, 33);
  ASSERT_FALSE(last.empty());
  for (const Vec3& p : last) EXPECT_NEAR(glm::distance(p, last.front()), 0.0f, 1e-4f);
  EXPECT_FALSE(far.isCaptured);
  EXPECT_FALSE(Outlined(far));
  EXPECT_EQ(CountLines("hit with pattern"), 0);
}

}  // namespace
