// Escape and a loss of focus, met through the platform's signals in the
// shipped level scene. One game at a time: its managers are single instances.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/level/GameTypes.h"
#include "tests/game/shipped_scenes.h"

namespace {

using Game::State;

// The second level starts at once, the first on its tutorial page.
constexpr int kLevelWithoutTutorial = 1;
constexpr int kLevelWithTutorial = 0;

TEST(ShippedLevel, EscapePausesAndResumesTheLevel) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(kLevelWithoutTutorial));
  ASSERT_EQ(game.manager()->state(), State::Playing);
  const float before = game.manager()->timeBeforeEnd;

  EXPECT_TRUE(game.signals.Back());
  EXPECT_EQ(game.manager()->state(), State::Pause);
  game.w.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(game.manager()->timeBeforeEnd, before);  // frozen while paused

  EXPECT_TRUE(game.signals.Back());
  EXPECT_EQ(game.manager()->state(), State::Playing);
  game.w.StepSeconds(1.0);
  EXPECT_LT(game.manager()->timeBeforeEnd, before);
}

TEST(ShippedLevel, EscapeGoesBackFromATutorialPageAndFromTheResults) {
  {
    gametest::ShippedGame game;
    ASSERT_TRUE(game.BootLevel(kLevelWithTutorial));
    ASSERT_EQ(game.manager()->state(), State::Tutorial);
    EXPECT_TRUE(game.signals.Back());
    EXPECT_TRUE(game.SettleIn("Menu"));
    EXPECT_TRUE(game.w.log().Contains(engine::LogLevel::Info, "Return to Main Menu"));
  }
  {
    gametest::ShippedGame game;
    ASSERT_TRUE(game.BootLevel(kLevelWithoutTutorial));
    game.w.StepSeconds(game.manager()->timeBeforeEnd + 0.5);
    ASSERT_EQ(game.manager()->state(), State::GameOver);
    EXPECT_TRUE(game.signals.Back());
    EXPECT_TRUE(game.SettleIn("Menu"));
  }
}

TEST(ShippedLevel, LosingFocusPausesOnlyALevelInPlay) {
  {
    gametest::ShippedGame tutorial;
    ASSERT_TRUE(tutorial.BootLevel(kLevelWithTutorial));
    tutorial.signals.focusLost.Raise();
    EXPECT_EQ(tutorial.manager()->state(), State::Tutorial);
  }
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(kLevelWithoutTutorial));
  game.signals.focusLost.Raise();
  EXPECT_EQ(game.manager()->state(), State::Pause);
  // Coming back does not resume by itself: the player resumes when ready.
  game.signals.focusGained.Raise();
  EXPECT_EQ(game.manager()->state(), State::Pause);
  game.signals.focusLost.Raise();
  EXPECT_EQ(game.manager()->state(), State::Pause);
}

// The window listens for the request as it listens for F11; here the test
// stands in for it and counts what the pause panel asks.
TEST(ShippedLevel, ThePausePanelsFullscreenButtonAsksTheWindowEachTapAndKeepsThePause) {
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(kLevelWithoutTutorial));
  int requests = 0;
  const engine::Subscription window = game.signals.fullscreenToggleRequested.Subscribe([&] { ++requests; });
  auto button = [&](const char* path) -> const engine::Button* {
    const engine::SceneObject* object = game.w.world().Find(path);
    return object ? object->Find<engine::Button>() : nullptr;
  };
  // Not there in play: only the pause shows it.
  EXPECT_EQ(button("Canvas Pause/Fullscreen"), nullptr);

  game.Tap(*button("Canvas Play/Pause"));
  ASSERT_EQ(game.manager()->state(), State::Pause);
  const engine::Button* fullscreen = button("Canvas Pause/Fullscreen");
  ASSERT_NE(fullscreen, nullptr);
  game.Tap(*fullscreen);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(game.manager()->state(), State::Pause);
  game.Tap(*fullscreen);  // and out again
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(game.manager()->state(), State::Pause);
}

}  // namespace
