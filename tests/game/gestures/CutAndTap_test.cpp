// The cut's speed, distance and sampling rules and the tap's movement and
// sweep rules, played through the pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/outline.h"
#include "game/gestures/ClickAndKill.h"
#include "tests/game/gestures/gesture_level_test.h"

namespace {

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;
using Game::Enemy;

class CutAndTapTest : public gametest::GestureLevelTest {
protected:
  Vec2 Aim(const Enemy& enemy) const { return ScreenOf(enemy.node().position() + Vec3(0, 0.5f, 0)); }

  // A stroke along the ground at height 0.15 from `from` to `to` (world x, z), `frames` frames long.
  void GroundStroke(Vec2 from, Vec2 to, int frames, bool release = true) {
    std::vector<Vec2> screen;
    for (int i = 0; i <= frames; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(frames);
      const Vec2 p = from + (to - from) * k;
      screen.push_back(ScreenOf(Vec3(p.x, 0.15f, p.y)));
    }
    Stroke(screen, release);
  }
};

TEST_F(CutAndTapTest, ASlowDragNeverCutsHoweverLong) {
  LoadLevel();
  Enemy& enemy = Spawn("test/cut", {0, 0, 0});
  // 0.9 ground units per second, across the enemy and back.
  GroundStroke({-3, 0.2f}, {3, 0.2f}, 6 * 64 * 10 / 9);
  EXPECT_FALSE(enemy.isDead);
  EXPECT_EQ(cut->cutsThisSlice(), 0);
}

TEST_F(CutAndTapTest, NothingIsCutWithinTheFirstHalfUnitOfGroundPathSlowPartsIncluded) {
  LoadLevel();
  Enemy& near = Spawn("test/cut", {0.3f, 0, 0});
  Enemy& later = Spawn("test/cut", {3, 0, 0});
  // Slowly 0.2 units, then a fast flick through the near enemy (0.3 more), then on to the far one.
  GroundStroke({-0.5f, 0}, {-0.3f, 0}, 30, false);
  MoveTo(ScreenOf(Vec3(-0.2f, 0.15f, 0)));
  EXPECT_FALSE(near.isDead) << "0.3 units of path so far";
  std::vector<Vec2> fast;
  for (int i = 1; i <= 8; ++i) fast.push_back(ScreenOf(Vec3(-0.2f + 0.5f * static_cast<float>(i), 0.15f, 0)));
  for (const Vec2& p : fast) MoveTo(p);
  Release(fast.back());
  EXPECT_TRUE(later.isDead);
  EXPECT_TRUE(near.isDead) << "the sphere or the samples reach it once the path is long enough";
}

TEST_F(CutAndTapTest, EachEnemyIsHandedOverOncePerSliceWhateverItsPattern) {
  LoadLevel();
  Enemy& tapper = Spawn("test/tap", {0, 0, 0});
  // Back and forth through the enemy three times in one slice.
  std::vector<Vec2> screen;
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i <= 6; ++i) {
      const float x = (pass % 2 == 0 ? -3.0f : 3.0f) + (pass % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(i);
      screen.push_back(ScreenOf(Vec3(x, 0.15f, 0)));
    }
  Stroke(screen);
  EXPECT_EQ(CountLines("Ennemy Tapper hit with pattern Cut, requires Tap"), 1);
  EXPECT_TRUE(tapper.Find<engine::Outline>()->enabled());
  // The next slice may hand it over again.
  Stroke(screen);
  EXPECT_EQ(CountLines("Ennemy Tapper hit with pattern Cut, requires Tap"), 2);
}

TEST_F(CutAndTapTest, WithNoEnemyLayersOnlyTheSphereCuts) {
  SceneOptions options;
  options.fields["CutPatternDetector"] = {{"enemyLayer", {{"value", 0}}}};
  LoadLevel(options);
  Enemy& enemy = Spawn("test/cut", {0, 0, 0});
  // Steps of 0.04 (one sample step or less: no sampling), fast: 2.56 units per second.
  GroundStroke({-1.0f, 0}, {1.0f, 0}, 50);
  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(cut->cutsThisSlice(), 1);
}

TEST_F(CutAndTapTest, AtAReleaseWithACircleTheCutStateIsRetired) {
  LoadLevel();
  // A fast loop: it cuts nothing (no enemy), closes a circle, and leaves no live sphere behind.
  std::vector<Vec2> loop;
  const Vec2 c = ScreenOf(Vec3(0, 0.15f, 0));
  for (int i = 0; i <= 16; ++i) {
    const float a = 6.2831853f * 1.15f * static_cast<float>(i) / 16.0f;
    loop.emplace_back(c.x + 200.0f * std::cos(a), c.y + 150.0f * std::sin(a));
  }
  Stroke(loop);
  ASSERT_TRUE(cursor->CircleFormedThisSlice());
  EXPECT_FALSE(cut->isSlicing());
  EXPECT_FALSE(cut->detectionSphere()->active());
  // An enemy walking to where the sphere rested is not cut.
  Enemy& walker = Spawn("test/cut", GroundUnder(loop.back()));
  w.StepFrames(5);
  EXPECT_FALSE(walker.isDead);
  EXPECT_EQ(CountLines("CutPatternDetector: Cut on"), 0);
}

TEST_F(CutAndTapTest, ATapToleratesMovementUpToItsLimitOnTheCursorPlane) {
  LoadLevel();
  Enemy& enemy = Spawn("test/circle3", {0, 0, 0});
  struct Case {
    float moved;
    bool tap;
  };
  for (const Case c : {Case{0.049f, true}, Case{0.051f, false}, Case{0.0f, true}}) {
    const Vec2 from = Aim(enemy);
    Press(from);
    const Vec3 pressed = cursor->node().position();
    // Move along the camera's right on the cursor plane by `moved` world units.
    const Vec2 to = ScreenOf(pressed + camera->right() * c.moved);
    Release(to);
    EXPECT_EQ(tap->tappedThisSlice(), c.tap) << c.moved;
  }
  EXPECT_EQ(CountLines("Ennemy Tough hit with pattern Tap, requires Circle"), 2);
}

TEST_F(CutAndTapTest, AStrokeOutAndBackWithoutACrossingIsATap) {
  LoadLevel();
  Enemy& enemy = Spawn("test/tap", {0, 0, 0});
  const Vec2 aim = Aim(enemy);
  std::vector<Vec2> screen;
  for (int i = 0; i <= 8; ++i) screen.push_back(aim + Vec2(8.0f * static_cast<float>(i), 0));
  for (int i = 7; i >= 0; --i) screen.push_back(aim + Vec2(8.0f * static_cast<float>(i), 0));
  Stroke(screen);
  EXPECT_TRUE(tap->tappedThisSlice());
  EXPECT_TRUE(enemy.isDead);
}

TEST_F(CutAndTapTest, ASweepThatMeetsSceneryFirstHitsNothing) {
  SceneOptions options;
  // A wall between the camera and the enemy, untagged.
  options.extraObjects =
      nlohmann::json::array({{{"name", "Wall"},
                              {"position", {0, 3, -3}},
                              {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {6, 6, 0.2}}}}}}}}});
  LoadLevel(options);
  Enemy& enemy = Spawn("test/tap", {0, 0, 0});
  Press(Aim(enemy));
  Release(Aim(enemy));
  EXPECT_TRUE(tap->tappedThisSlice());
  EXPECT_FALSE(enemy.isDead);
  EXPECT_EQ(CountLines("Enemy hit:"), 0);
  EXPECT_TRUE(tap->hasLastSpherecast());
  EXPECT_LT(tap->lastTravelDistance(), 10.0f);
}

TEST_F(CutAndTapTest, ATaggedObjectWithoutAnEnemyIsNamedAndLeftAlone) {
  SceneOptions options;
  options.extraObjects =
      nlohmann::json::array({{{"name", "Decoy"},
                              {"tag", "Enemy"},
                              {"position", {0, 0.5f, 0}},
                              {"components", {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}}}}}});
  LoadLevel(options);
  const Vec2 aim = ScreenOf(Vec3(0, 0.5f, 0));
  Press(aim);
  Release(aim);
  EXPECT_EQ(CountLines("Enemy hit: Decoy"), 1);
  EXPECT_EQ(CountLines("hit with pattern"), 0);
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(CutAndTapTest, ALoopEndingAtItsStartCanGiveATapAndAnUnclosedCircle) {
  LoadLevel();
  Enemy& enemy = Spawn("test/circle3", GroundUnder(ScreenOfPlanePoint(0.6f, 0.0f)));
  // An arc of 300 degrees that comes back to its start without crossing, around the cursor plane's middle.
  std::vector<Vec2> screen;
  for (int i = 0; i < 40; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 40.0f * 0.995f;
    screen.push_back(ScreenOfPlanePoint(0.6f * std::cos(a), 0.6f * std::sin(a)));
  }
  screen.push_back(screen.front() + Vec2(0.5f, 0.0f));
  Stroke(screen);
  EXPECT_TRUE(tap->tappedThisSlice());
  EXPECT_EQ(circle->circleKindThisSlice(), Game::CircleKind::Unclosed);
  EXPECT_EQ(CountLines("Ennemy Tough hit with pattern Tap, requires Circle"), 1) << "the tap at the loop's end";
  (void)enemy;
}

TEST_F(CutAndTapTest, ClickAndKillKillsWhateverItHitsAndNeedsAMainCamera) {
  SceneOptions options;
  options.extraObjects = nlohmann::json::array(
      {{{"name", "Killer"}, {"components", {{{"type", "PointerInput"}}, {{"type", "ClickAndKill"}}}}}});
  LoadLevel(options);
  Enemy& tough = Spawn("test/circle3", {1, 0, 0});
  Press(Aim(tough));
  Release(Aim(tough));
  EXPECT_TRUE(tough.isDead) << "three health points and the wrong gesture, killed outright";
  EXPECT_EQ(manager->score, 30);

  w.world().Find("Main Camera")->tag("Untagged");
  Press(Vec2(10, 10));
  EXPECT_EQ(CountLines("ClickAndKill: no main camera in the scene"), 1);
}

}  // namespace
