// The reaction to a slice that touches no enemy: a ring where the stroke
// ended and the "miss" clip, played through pointer events; strokes that
// reach an enemy, and presses the UI takes, show none.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/MissFlash.h"
#include "game/level/Enemy.h"
#include "tests/game/gestures/gesture_level_test.h"
#include "tests/game/shipped_scenes.h"

namespace {

using engine::Vec2;
using engine::Vec3;

int PlaysOf(engine::testing::HeadlessWorld& w, const std::string& clip) {
  int n = 0;
  for (const auto& played : w.audioHistory().history())
    if (played.clip.find(clip) != std::string::npos) ++n;
  return n;
}

// Null for two or more as well as for none, so the callers' ASSERT_NE also fails when a scene
// holds a duplicate.
Game::MissFlash* FindMissFlash(engine::testing::HeadlessWorld& w) {
  const auto all = w.world().FindAll<Game::MissFlash>();
  return all.size() == 1 ? all.front() : nullptr;
}

// Strokes in window pixels (origin top-left), one pointer event per 1/60 s.
void Stroke(engine::testing::HeadlessWorld& w, const std::vector<Vec2>& points) {
  // Event times are on the unscaled clock and start 0.02 s ahead of now. `points` must not be
  // empty, since its front is the press and its back the release.
  double t = w.world().time().unscaledTime() + 0.02;
  w.pointer().Add(t, engine::PointerActionType::Press, points.front());
  // Starts at 1 because point 0 is the press; a single point therefore gives a press and a release
  // 1/60 s apart with no move between.
  for (std::size_t i = 1; i < points.size(); ++i)
    w.pointer().Add(t += 1.0 / 60.0, engine::PointerActionType::Move, points[i]);
  w.pointer().Add(t += 1.0 / 60.0, engine::PointerActionType::Release, points.back());
  // `t` now holds the release time, so this steps up to it and 0.02 s past. Thirteen points take
  // 0.02 + 13/60 + 0.02, about 0.26 s.
  w.StepSeconds(t - w.world().time().unscaledTime() + 0.02);
}

std::vector<Vec2> TapAt(Vec2 p) { return {p}; }
// Thirteen points from x = 340 to 940. At one event per 1/60 s, the 50 pixel steps make 3,000
// pixels a second.
std::vector<Vec2> CutAcross(float y) {
  std::vector<Vec2> points;
  for (int i = 0; i <= 12; ++i) points.emplace_back(340.0f + 50.0f * static_cast<float>(i), y);
  return points;
}
// Turns 1.15 times, 414 degrees, so the last 54 retrace the start and the trail closes. With a
// radius of 110 a step is about 16.6 pixels, near 1,000 pixels a second, a third of the cut's
// speed.
std::vector<Vec2> LoopAround(Vec2 c, float radius) {
  std::vector<Vec2> points;
  for (int i = 0; i <= 48; ++i) {
    const float a = 6.2831853f * 1.15f * static_cast<float>(i) / 48.0f;
    points.emplace_back(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
  }
  return points;
}

// On the shipped level, at its start, while the enemies are still in the gates.
TEST(ShippedMissFlash, AStrokeThatTouchesNoEnemyFlashesWhereItEndedAndSoundsOnce) {
  struct Case {
    const char* name;
    std::vector<Vec2> stroke;
  };
  const Case cases[] = {
      {"a tap on empty ground", TapAt({640, 600})},
      {"a cut through nothing", CutAcross(600)},
      {"a loop around nothing", LoopAround({640, 520}, 110)},
  };
  for (const Case& c : cases) {
    // A new game for each case, so the flash and sound counts start from zero.
    gametest::ShippedGame game;
    ASSERT_TRUE(game.BootLevel(1)) << c.name;
    Game::MissFlash* flash = FindMissFlash(game.w);
    ASSERT_NE(flash, nullptr) << c.name;
    const auto* ring = flash->Find<engine::LineRenderer>();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->enabled()) << c.name;

    Stroke(game.w, c.stroke);
    EXPECT_EQ(flash->timesShown(), 1) << c.name;
    // Stroke returns about 0.02 s after the release, so the flash must still be running here.
    EXPECT_TRUE(flash->showing()) << c.name;
    EXPECT_TRUE(ring->enabled()) << c.name;
    EXPECT_EQ(PlaysOf(game.w, "miss"), 1) << c.name;
    EXPECT_EQ(game.manager()->score, 0) << c.name;
    // Ringed round the release point, on the cursor plane.
    const std::vector<Vec3> points = ring->GetPositions();
    // Without this, the loop below would pass on a ring with no points.
    ASSERT_FALSE(points.empty());
    for (const Vec3& p : points) EXPECT_GT(glm::distance(p, flash->centre()), 0.02f) << c.name;

    // Past the end of the flash; the counts are read again to show that it neither repeats nor
    // sounds twice.
    game.w.StepSeconds(flash->duration + 0.05);
    EXPECT_FALSE(flash->showing()) << c.name;
    EXPECT_FALSE(ring->enabled()) << c.name;
    EXPECT_EQ(flash->timesShown(), 1) << c.name;
    EXPECT_EQ(PlaysOf(game.w, "miss"), 1) << c.name;
  }
}

TEST(ShippedMissFlash, PressingTheTutorialPagesButtonsIsNoMiss) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(0));
  Game::MissFlash* flash = FindMissFlash(game.w);
  ASSERT_NE(flash, nullptr);
  const auto buttons = game.PressableButtons();
  ASSERT_FALSE(buttons.empty());
  game.Tap(*buttons.front());
  EXPECT_EQ(flash->timesShown(), 0) << buttons.front()->object().name();
  EXPECT_EQ(PlaysOf(game.w, "miss"), 0);
  // The click proves that the tap reached the button; without it, a tap that landed nowhere could
  // also give zero misses.
  EXPECT_GE(game.OneShotsOf("button_click"), 1);
}

// Standing enemies: a stroke that reaches one, rightly or wrongly, is no miss.
class MissFlashTest : public gametest::GestureLevelTest {
protected:
  void SetUp() override {
    GestureLevelTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // checked before loading a level.
    if (HasFatalFailure()) return;
    SceneOptions options;
    options.missFlash = true;
    LoadLevel(options);
    flash = FindMissFlash(w);
    ASSERT_NE(flash, nullptr);
  }
  Vec2 Aim(const Game::Enemy& enemy) const { return ScreenOf(enemy.node().position() + Vec3(0, 0.5f, 0)); }
  void TapScreen(Vec2 p) {
    Press(p);
    Release(p);
  }

  Game::MissFlash* flash = nullptr;
};

TEST_F(MissFlashTest, AHitOrAWrongGestureOnAnEnemyIsNoMissButEmptyGroundIs) {
  Game::Enemy& tapper = Spawn("test/tap", {1, 0, 0});
  Game::Enemy& cutter = Spawn("test/cut", {-2, 0, 0});

  TapScreen(Aim(tapper));
  EXPECT_TRUE(tapper.isDead);
  TapScreen(Aim(cutter));
  // The log line shows that the tap did land on the cutter, so the zero counts below cover a wrong
  // gesture and not just a hit.
  EXPECT_EQ(CountLines("Ennemy Cutter hit with pattern Tap, requires Cut"), 1);
  // Leaves time for a late flash or sound to appear before both are counted as zero.
  w.StepSeconds(0.5);
  EXPECT_EQ(flash->timesShown(), 0);
  EXPECT_EQ(PlaysOf(w, "miss"), 0);

  const Vec2 empty = ScreenOfPlanePoint(0.6f, -0.5f);
  TapScreen(empty);
  EXPECT_EQ(flash->timesShown(), 1);
  EXPECT_TRUE(flash->showing());
  EXPECT_EQ(PlaysOf(w, "miss"), 1);
  // Projects the flash's world centre back to the screen, where it must lie within a pixel of the
  // tap.
  EXPECT_LT(glm::distance(ScreenOf(flash->centre()), empty), 1.0f);
}

}  // namespace

namespace {

// The miss has a voice of its own: right after a cut kills an enemy, a tap on
// empty ground sounds the miss over the enemy's sound instead of cutting it.
TEST(ShippedMissFlash, AMissSoundsOverTheSoundPlayerWithoutCuttingIt) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(1));
  const engine::Template* runner = game.db.FindTemplate("enemies/runner");
  ASSERT_NE(runner, nullptr);
  ASSERT_TRUE(game.db.Create(game.w.world(), *runner, Vec3(0.0f), engine::IdentityRotation()));
  const auto* cursor = game.w.world().FindFirst<Game::CursorController>();
  ASSERT_NE(cursor, nullptr);
  const Vec3 seen = cursor->GetCamera()->WorldToScreen(Vec3(0.0f, 0.5f, 0.0f));
  // WorldToScreen measures y from the bottom and pointer events from the top, so y is flipped: 300
  // on a 720 pixel high screen becomes 420.
  const float y = static_cast<float>(engine::Screen::height()) - seen.y;
  std::vector<Vec2> cut;
  // Runs from 300 pixels left of the runner to 300 right, crossing its middle at i = 6.
  for (int i = 0; i <= 12; ++i) cut.emplace_back(seen.x - 300.0f + 50.0f * static_cast<float>(i), y);
  Stroke(game.w, cut);
  // Looks at the voices sounding now, whereas PlaysOf counts the history of plays, which cannot
  // show whether a sound was cut off.
  const auto sounding = [&](const std::string& clip) {
    for (const engine::SoundingVoice& v : game.w.audioHistory().voices())
      if (v.clip.find(clip) != std::string::npos) return true;
    return false;
  };
  // Has to hold before the tap, or the last check would say nothing about the miss leaving this
  // sound alone.
  ASSERT_TRUE(sounding("enemy_destroyed"));
  Stroke(game.w, TapAt({seen.x, y - 200.0f}));
  EXPECT_EQ(PlaysOf(game.w, "miss"), 1);
  EXPECT_TRUE(sounding("miss"));
  EXPECT_TRUE(sounding("enemy_destroyed"));
}

}  // namespace
