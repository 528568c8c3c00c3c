// On the shipped level: strokes count only while the level is in play. While
// it is paused, on a tutorial page or over, and when a UI control took the
// press, a stroke leaves no trail, no gesture, no miss and no log of a slice.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "game/gestures/CursorController.h"
#include "game/level/Enemy.h"
#include "tests/game/shipped_scenes.h"

namespace {

using engine::PointerActionType;
using engine::Vec2;

enum class PlayStop { None, Escape, FocusLoss, TimeUp, TutorialPage, PressOnAButton };

struct OutOfPlayCase {
  const char* name;
  PlayStop stop;
  // Play stops while the stroke is under way rather than before it.
  bool midStroke = false;
};

void PrintTo(const OutOfPlayCase& c, std::ostream* os) { *os << c.name; }

class StrokesOutOfPlay : public ::testing::TestWithParam<OutOfPlayCase> {
protected:
  // Window pixels (origin top-left) of a world point.
  Vec2 WindowOf(engine::Vec3 world) const {
    const engine::Vec3 s = camera->WorldToScreen(world);
    return {s.x, static_cast<float>(engine::Screen::height()) - s.y};
  }
  void Add(PointerActionType type, Vec2 p) { game.w.pointer().Add(t += 1.0 / 60.0, type, p); }
  void StepToTheEnd() { game.w.StepSeconds(t - game.w.world().time().unscaledTime() + 0.05); }

  void StopPlay(PlayStop stop) {
    switch (stop) {
      case PlayStop::Escape: ASSERT_TRUE(game.signals.Back()); break;
      case PlayStop::FocusLoss: game.signals.focusLost.Raise(); break;
      case PlayStop::TimeUp:
        game.manager()->timeBeforeEnd = 0.05f;
        game.w.StepSeconds(0.2);
        break;
      default: break;
    }
    game.w.StepFrames(1);
  }

  // Log lines that contain `text`.
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& played : game.w.audioHistory().history()) n += played.clip.find(clip) != std::string::npos;
    return n;
  }
  int Lines(const std::string& text) {
    int n = 0;
    for (const std::string& m : game.w.log().messages()) n += m.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  gametest::ShippedGame game;
  engine::Camera* camera = nullptr;
  double t = 0.0;
};

TEST_P(StrokesOutOfPlay, AStrokeDoesNothingOnTheField) {
  const OutOfPlayCase& c = GetParam();
  ASSERT_TRUE(game.BootLevel(c.stop == PlayStop::TutorialPage ? 0 : 1));
  ASSERT_EQ(game.manager()->state(), c.stop == PlayStop::TutorialPage ? Game::State::Tutorial : Game::State::Playing);
  const auto* cursor = game.w.world().FindFirst<Game::CursorController>();
  ASSERT_NE(cursor, nullptr);
  camera = cursor->GetCamera();
  ASSERT_NE(camera, nullptr);
  const auto* trail = cursor->object().FindInChildren<engine::TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  if (!c.midStroke) StopPlay(c.stop);

  // A runner, which a cut kills, standing in the middle of the field.
  const engine::Template* runner = game.db.FindTemplate("enemies/runner");
  ASSERT_NE(runner, nullptr);
  const engine::Vec3 ground(0.0f, 0.0f, 0.0f);
  const engine::Ref<engine::SceneObject> enemy =
      game.db.Create(game.w.world(), *runner, ground, engine::IdentityRotation());
  ASSERT_TRUE(enemy);
  const Vec2 at = WindowOf(ground + engine::Vec3(0.0f, 0.5f, 0.0f));

  // A fast cut through it (3,000 pixels a second), from a button when that is the case.
  Vec2 from = at - Vec2(300.0f, 0.0f);
  if (c.stop == PlayStop::PressOnAButton) {
    const auto buttons = game.PressableButtons();
    ASSERT_EQ(buttons.size(), 1u) << "the level in play shows one button";
    const auto* rect = buttons.front()->object().Find<engine::RectNode>();
    ASSERT_NE(rect, nullptr);
    const Vec2 centre = rect->screenRect().center();
    from = {centre.x, static_cast<float>(engine::Screen::height()) - centre.y};
  }
  t = game.w.world().time().unscaledTime();
  Add(PointerActionType::Move, from);
  Add(PointerActionType::Press, from);
  const Vec2 to = at + Vec2(300.0f, 0.0f);
  for (int i = 1; i <= 12; ++i) {
    if (c.midStroke && i == 3) {
      StepToTheEnd();
      StopPlay(c.stop);
      t = game.w.world().time().unscaledTime();
    }
    Add(PointerActionType::Move, from + (to - from) * (static_cast<float>(i) / 12.0f));
  }
  Add(PointerActionType::Release, to);
  StepToTheEnd();
  EXPECT_EQ(trail->positionCount(), 0);

  // A loop around it, and a tap beside it; after a press on a button, play
  // goes on and those are read.
  if (c.stop != PlayStop::PressOnAButton) {
    Add(PointerActionType::Press, at + Vec2(120.0f, 0.0f));
    for (int i = 1; i <= 40; ++i) {
      const float a = 6.2831853f * 1.15f * static_cast<float>(i) / 40.0f;
      Add(PointerActionType::Move, at + 120.0f * Vec2(std::cos(a), std::sin(a)));
    }
    Add(PointerActionType::Release, at + 120.0f * Vec2(std::cos(6.2831853f * 1.15f), std::sin(6.2831853f * 1.15f)));
    Add(PointerActionType::Press, at + Vec2(0.0f, 200.0f));
    Add(PointerActionType::Release, at + Vec2(0.0f, 200.0f));
  }
  StepToTheEnd();

  EXPECT_EQ(Lines("OnPointerRelease called."), 0);
  EXPECT_EQ(Lines("CutPatternDetector: Cut on"), 0);
  EXPECT_EQ(Lines("Forme de cercle"), 0);
  EXPECT_EQ(Lines("hit with pattern"), 0);
  EXPECT_EQ(Plays("miss"), 0);
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_EQ(game.w.world().Find("AnimatedCircle"), nullptr);
  // Time-up ends every enemy on the field.
  if (c.stop != PlayStop::TimeUp) {
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(enemy->Find<Game::Enemy>()->isDead);
  }
  if (c.stop == PlayStop::PressOnAButton) {
    EXPECT_EQ(game.manager()->state(), Game::State::Playing);
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, StrokesOutOfPlay,
                         ::testing::Values(OutOfPlayCase{"paused_with_escape", PlayStop::Escape},
                                           OutOfPlayCase{"paused_by_focus_loss", PlayStop::FocusLoss},
                                           OutOfPlayCase{"after_time_up", PlayStop::TimeUp},
                                           OutOfPlayCase{"on_the_tutorial_page", PlayStop::TutorialPage},
                                           OutOfPlayCase{"paused_during_the_stroke", PlayStop::Escape, true},
                                           OutOfPlayCase{"focus_lost_during_the_stroke", PlayStop::FocusLoss, true},
                                           OutOfPlayCase{"time_up_during_the_stroke", PlayStop::TimeUp, true},
                                           OutOfPlayCase{"pressed_on_the_pause_button", PlayStop::PressOnAButton}),
                         [](const ::testing::TestParamInfo<OutOfPlayCase>& tested) {
                           return std::string(tested.param.name);
                         });

// The same strokes in play are read, so the cases above show the stop, not a stroke that misses.
TEST_F(StrokesOutOfPlay, InPlayTheSameCutKillsAndAMissSounds) {
  ASSERT_TRUE(game.BootLevel(1));
  const auto* cursor = game.w.world().FindFirst<Game::CursorController>();
  ASSERT_NE(cursor, nullptr);
  camera = cursor->GetCamera();
  const engine::Template* runner = game.db.FindTemplate("enemies/runner");
  ASSERT_NE(runner, nullptr);
  const engine::Ref<engine::SceneObject> enemy =
      game.db.Create(game.w.world(), *runner, engine::Vec3(0.0f), engine::IdentityRotation());
  ASSERT_TRUE(enemy);
  const Vec2 at = WindowOf(engine::Vec3(0.0f, 0.5f, 0.0f));
  t = game.w.world().time().unscaledTime();
  Add(PointerActionType::Move, at - Vec2(300.0f, 0.0f));
  Add(PointerActionType::Press, at - Vec2(300.0f, 0.0f));
  for (int i = 1; i <= 12; ++i) Add(PointerActionType::Move, at + Vec2(-300.0f + 50.0f * static_cast<float>(i), 0.0f));
  Add(PointerActionType::Release, at + Vec2(300.0f, 0.0f));
  Add(PointerActionType::Press, at + Vec2(0.0f, 200.0f));
  Add(PointerActionType::Release, at + Vec2(0.0f, 200.0f));
  StepToTheEnd();
  EXPECT_EQ(Lines("CutPatternDetector: Cut on"), 1);
  EXPECT_EQ(Lines("OnPointerRelease called."), 2);
  EXPECT_EQ(Plays("miss"), 1);
  EXPECT_EQ(Lines("speed: inf"), 0);
}

}  // namespace
