// Every button a player can press in the shipped scenes clicks exactly once
// per press, pressed through the pointer.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Scripts/Game/GameTypes.h"
#include "shipped_game.h"

namespace {

// Drives a new game to each moment in a table and presses its buttons one at a time. A first game
// only counts the buttons; each press then gets a game of its own, so one that changes scene or
// state cannot affect the next. Buttons are matched between games by index alone.
struct Moment {
  const char* name;
  // Brings a fresh game to the moment; false when it cannot.
  std::function<bool(gametest::ShippedGame&)> reach;
};

bool EndLevel(gametest::ShippedGame& game) {
  if (!game.BootLevel(1)) return false;
  // Half a second past the delay: a timeBeforeEnd of 2 steps 2.5 seconds.
  game.w.StepSeconds(game.manager()->timeBeforeEnd + 0.5);
  return game.manager()->state() == Game::State::GameOver;
}

TEST(ShippedButtons, EveryPressClicksOnce) {
  const Moment moments[] = {
      {"the menu", [](gametest::ShippedGame& g) { return g.Boot(); }},
      {"a level in play", [](gametest::ShippedGame& g) { return g.BootLevel(1); }},
      {"the pause panel",
       [](gametest::ShippedGame& g) { return g.BootLevel(1) && g.signals.Back() && g.manager()->state() == Game::State::Pause; }},
      {"a tutorial page", [](gametest::ShippedGame& g) { return g.BootLevel(0); }},
      {"the results", EndLevel},
  };
  for (const Moment& moment : moments) {
    int count = 0;
    {
      // Scoped so this game is destroyed before the next is built.
      gametest::ShippedGame game;
      ASSERT_TRUE(moment.reach(game)) << moment.name;
      count = static_cast<int>(game.PressableButtons().size());
      // With no buttons the loop below would pass without pressing anything.
      EXPECT_GT(count, 0) << moment.name;
    }
    for (int i = 0; i < count; ++i) {
      gametest::ShippedGame game;
      ASSERT_TRUE(moment.reach(game)) << moment.name;
      const auto buttons = game.PressableButtons();
      // Guards the index below against a shorter list.
      ASSERT_EQ(static_cast<int>(buttons.size()), count) << moment.name;
      // Copied before the tap, which may destroy the button with its scene.
      const std::string name = buttons[i]->object().name();
      // Reaching the moment may already have clicked, so only the difference counts: 2 before and
      // 3 after is one click.
      const int before = game.OneShotsOf("button_click");
      game.Tap(*buttons[i]);
      EXPECT_EQ(game.OneShotsOf("button_click") - before, 1) << "\"" << name << "\" in " << moment.name;
      EXPECT_FALSE(game.w.log().Contains(engine::LogLevel::Warning, "PlayOneShot ignored")) << name;
    }
  }
}

}  // namespace
