// A level scene that its content refuses leaves the player on "Loading" with
// the reason and a way back to the menu.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/level/LevelComposition.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/LoadingScreen.h"
#include "tests/game/shipped_scenes.h"

namespace {

// From the menu to a level asking for a tutorial page the level scene does
// not hold; true once the change has stopped on "Loading".
bool OpenBrokenLevel(gametest::ShippedGame& game, LevelComposition& broken) {
  if (!game.Boot()) return false;
  broken.displayTuto = 99;
  Global::PlayerStatsManager::instance->currentLevelToPlay = &broken;
  SceneTransitionManager::instance->GoToScene("Game");
  return game.SettleIn("Loading");
}

TEST(ShippedLoading, ARefusedLevelShowsWhyAndTheWayBackToTheMenu) {
  gametest::ShippedGame game;
  LevelComposition broken;
  ASSERT_TRUE(OpenBrokenLevel(game, broken));
  game.w.StepFrames(30);

  auto* screen = game.w.world().FindFirst<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->showingRefusal());
  const std::string said = screen->message->text;
  EXPECT_NE(said.find("\"Game\" could not be opened."), std::string::npos) << said;
  EXPECT_NE(said.find("tutorial page 99"), std::string::npos) << said;
  EXPECT_EQ(Game::GameManager::instance.get(), nullptr);

  const auto buttons = game.PressableButtons();
  ASSERT_EQ(buttons.size(), 1u);
  game.Tap(*buttons.front());
  EXPECT_EQ(game.OneShotsOf("button_click"), 1);
  EXPECT_TRUE(game.SettleIn("Menu"));
  EXPECT_EQ(game.w.world().FindScene("Loading"), nullptr);
}

TEST(ShippedLoading, EscapeAlsoLeadsBackFromARefusal) {
  gametest::ShippedGame game;
  LevelComposition broken;
  ASSERT_TRUE(OpenBrokenLevel(game, broken));
  EXPECT_TRUE(game.signals.Back());
  EXPECT_TRUE(game.SettleIn("Menu"));
}

}  // namespace
