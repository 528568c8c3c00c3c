// What a kill shows, played through pointer events on standing enemies: a
// "+N" rising from each kill, a callout when one gesture killed several, and
// a gold ring closing round the enemies a circle captured.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/gestures/CaptureRing.h"
#include "game/level/Enemy.h"
#include "game/level/KillFeedback.h"
#include "tests/game/gestures/gesture_level_test.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Game::Enemy;

constexpr float kFullTurn = 6.2831853f;

class KillFeedbackTest : public gametest::GestureLevelTest {
protected:
  void SetUp() override {
    GestureLevelTest::SetUp();
    if (HasFatalFailure()) return;
    SceneOptions options;
    options.killFeedback = true;
    options.captureRing = true;
    LoadLevel(options);
    feedback = w.world().Find("Feedback/Kill Feedback")->Find<Game::KillFeedback>();
    ring = w.world().Find("GameCursor/CaptureRing")->Find<Game::CaptureRing>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_NE(ring, nullptr);
  }

public:
  Vec2 Aim(const Enemy& enemy) const { return ScreenOf(enemy.node().position() + Vec3(0, 0.5f, 0)); }
  void TapOn(const Enemy& enemy) {
    Press(Aim(enemy));
    Release(Aim(enemy));
  }
  // A fast stroke along the ground from x = -4 to 4 at depth z, 12 frames long.
  void CutAlong(float z) {
    std::vector<Vec2> screen;
    for (int i = 0; i <= 12; ++i)
      screen.push_back(ScreenOf(Vec3(-4.0f + 8.0f * static_cast<float>(i) / 12.0f, 0.15f, z)));
    Stroke(screen);
  }
  // A loop of `radius` pixels round the screen point of a world point that overshoots its start.
  void LoopAround(Vec3 centre, float radius) {
    const Vec2 c = ScreenOf(centre);
    std::vector<Vec2> loop;
    for (int i = 0; i <= 36; ++i) {
      const float a = kFullTurn * 1.15f * static_cast<float>(i) / 36.0f;
      loop.emplace_back(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
    }
    Stroke(loop);
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& label : feedback->labels()) out.push_back(label.text);
    return out;
  }
  // The label's rectangle centre on screen, in pixels from the bottom left.
  static Vec2 Where(const Game::KillFeedback::Label& label) {
    return label.object->Find<engine::RectNode>()->screenRect().center();
  }

  Game::KillFeedback* feedback = nullptr;
  Game::CaptureRing* ring = nullptr;
};

// Each gesture's kills, and what the HUD says about them; the score is the
// plain sum of the kills' points whatever the feedback shows.
TEST_F(KillFeedbackTest, EachKillShowsItsPointsAndOneGesturesSeveralKillsACallout) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, Vec3>> enemies;
    std::function<void(KillFeedbackTest&)> gesture;
    std::vector<std::string> shown;
    int score;
  };
  const Case cases[] = {
      {"a tap on one",
       {{"test/tap", {0, 0, 0}}},
       [](KillFeedbackTest& t) { t.TapOn(*Enemy::Enemies.front()); },
       {"+10"},
       10},
      {"one cut through two",
       {{"test/cut", {-1.5f, 0, 0}}, {"test/cut", {1.5f, 0, 0}}},
       [](KillFeedbackTest& t) { t.CutAlong(0.0f); },
       {"+10", "+10", "x2!"},
       20},
      {"one cut through a cutter and a tapper",
       {{"test/cut", {-1.5f, 0, 0}}, {"test/tap", {1.5f, 0, 0}}},
       [](KillFeedbackTest& t) { t.CutAlong(0.0f); },
       {"+10"},
       10},
      {"one circle round three",
       {{"test/circle", {-0.6f, 0, 0}}, {"test/circle", {0.6f, 0, 0}}, {"test/circle", {0, 0, 0.7f}}},
       [](KillFeedbackTest& t) {
         t.LoopAround({0, 0.3f, 0.2f}, 170.0f);
       },
       {"+10", "+10", "+10", "x3!"},
       30},
      {"one circle round two that survive it",
       {{"test/circle3", {-0.6f, 0, 0}}, {"test/circle3", {0.6f, 0, 0}}},
       [](KillFeedbackTest& t) {
         t.LoopAround({0, 0.3f, 0}, 170.0f);
       },
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Enemy* enemy : std::vector<Enemy*>(Enemy::Enemies)) w.world().Destroy(enemy->object());
    manager->score = 0;
    w.StepSeconds(1.5);  // what an earlier case showed is gone
    ASSERT_TRUE(feedback->labels().empty());
    for (const auto& [kind, at] : c.enemies) Spawn(kind, at);
    c.gesture(*this);
    w.StepSeconds(0.55);  // a circle's hit lands when its line has shrunk
    EXPECT_EQ(Texts(), c.shown);
    EXPECT_EQ(manager->score, c.score);
  }
}

// The "+N" starts over the enemy, rises and fades, holds still while the
// level is paused and is removed once its time is up.
TEST_F(KillFeedbackTest, APointsLabelRisesFromItsEnemyFadesAndIsGone) {
  Enemy& enemy = Spawn("test/tap", {1, 0, 0.5f});
  const Vec2 above = ScreenOf(enemy.node().position() + Vec3(0, feedback->lift, 0));
  TapOn(enemy);
  ASSERT_EQ(feedback->labels().size(), 1u);
  const auto& label = feedback->labels().front();
  const engine::Ref<engine::SceneObject> object = label.object;
  ASSERT_TRUE(object);
  EXPECT_EQ(object->Find<engine::Text>()->text, "+10");
  const Vec2 start = Where(label);
  EXPECT_LT(glm::distance(start, above), 12.0f);

  w.StepSeconds(0.3);
  const Vec2 risen = Where(label);
  EXPECT_GT(risen.y, start.y + 20.0f);
  EXPECT_NEAR(risen.x, start.x, 0.5f);
  EXPECT_FLOAT_EQ(object->Find<engine::Text>()->tintColor().a, 1.0f);

  manager->ChangeState(Game::State::Pause);
  w.StepSeconds(2.0);
  ASSERT_EQ(feedback->labels().size(), 1u) << "a pause holds it";
  EXPECT_NEAR(Where(label).y, risen.y, 0.01f);
  manager->ChangeState(Game::State::Playing);

  w.StepSeconds(0.3);
  const float alpha = object->Find<engine::Text>()->tintColor().a;
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, 1.0f);
  w.StepSeconds(0.3);
  EXPECT_TRUE(feedback->labels().empty());
  EXPECT_FALSE(object);
}

// A circle that captures shows a ring round what it caught, closing from
// wider to a radius that leaves each enemy inside; a circle that catches
// nothing of its kind shows none.
TEST_F(KillFeedbackTest, ACaptureRingClosesRoundTheCapturedEnemiesAndOnlyThem) {
  Enemy& tapper = Spawn("test/tap", {-2.5f, 0, 0});
  LoopAround(tapper.node().position() + Vec3(0, 0.3f, 0), 120.0f);
  w.StepSeconds(0.1);
  EXPECT_EQ(ring->timesShown(), 0) << "a Tap enemy in a circle is not captured";

  Enemy& left = Spawn("test/circle3", {0.4f, 0, 0});
  Enemy& right = Spawn("test/circle3", {1.6f, 0, 0.4f});
  LoopAround({1.0f, 0.3f, 0.2f}, 170.0f);
  ASSERT_TRUE(left.isCaptured);
  ASSERT_TRUE(right.isCaptured);
  EXPECT_EQ(ring->timesShown(), 1);
  EXPECT_TRUE(ring->showing());
  const auto* line = ring->Find<engine::LineRenderer>();
  EXPECT_TRUE(line->enabled());
  // Round both, on the ground.
  EXPECT_NEAR(ring->centre().x, 1.0f, 1e-4f);
  EXPECT_NEAR(ring->centre().z, 0.2f, 1e-4f);
  for (const Enemy* e : {&left, &right}) {
    const Vec3 p = e->node().position();
    EXPECT_GT(ring->closedRadius(), std::hypot(p.x - ring->centre().x, p.z - ring->centre().z) + 0.5f);
  }
  for (const Vec3& p : line->GetPositions()) EXPECT_NEAR(p.y, ring->height, 1e-5f);

  float last = ring->radius();
  EXPECT_GT(last, ring->closedRadius() + 0.5f);
  for (int i = 0; i < 6; ++i) {
    w.StepSeconds(0.08);
    EXPECT_LE(ring->radius(), last);
    last = ring->radius();
  }
  EXPECT_FLOAT_EQ(ring->radius(), ring->closedRadius());
  w.StepSeconds(ring->fadeSeconds + 0.05);
  EXPECT_FALSE(ring->showing());
  EXPECT_FALSE(line->enabled());
  EXPECT_EQ(ring->timesShown(), 1);
}

}  // namespace
