// Every button a player can press in the shipped scenes clicks exactly once
// per press, pressed through the pointer.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/level/GameTypes.h"
#include "game/menus/MenuManager.h"
#include "tests/game/shipped_scenes.h"

namespace {

struct Moment {
  const char* name;
  // Brings a fresh game to the moment; false when it cannot.
  std::function<bool(gametest::ShippedGame&)> reach;
  // Where the pressed buttons are when an opened panel covers the rest; null for everywhere.
  const char* within = nullptr;
};

std::vector<engine::Button*> ButtonsWithin(gametest::ShippedGame& game, const char* within) {
  std::vector<engine::Button*> out;
  const engine::SceneObject* area = within ? game.w.world().Find(within) : nullptr;
  for (engine::Button* b : game.PressableButtons()) {
    bool inside = !within;
    for (const engine::SceneObject* o = &b->object(); o && !inside; o = o->parent()) inside = o == area;
    if (inside) out.push_back(b);
  }
  return out;
}

bool EndLevel(gametest::ShippedGame& game) {
  if (!game.BootLevel(1)) return false;
  game.w.StepSeconds(game.manager()->timeBeforeEnd + 0.5);
  return game.manager()->state() == Game::State::GameOver;
}

// The menu with one of its panels opened by a press on the button `name` of
// the bottom row; the panel's entries are made as it opens.
std::function<bool(gametest::ShippedGame&)> OpenedPanel(const std::string& name, const std::string& panel) {
  return [name, panel](gametest::ShippedGame& g) {
    if (!g.Boot()) return false;
    for (engine::Button* b : g.PressableButtons())
      if (b->object().name() == name) {
        g.Tap(*b);
        const engine::SceneObject* opened = g.w.world().Find(panel);
        return opened && opened->activeInTree();
      }
    return false;
  };
}

TEST(ShippedButtons, EveryPressClicksOnce) {
  const Moment moments[] = {
      {"the menu", [](gametest::ShippedGame& g) { return g.Boot(); }},
      {"the shop", OpenedPanel("Shop", "ShopPanel"), "ShopPanel"},
      {"the skins panel", OpenedPanel("Customize", "CustomizePanel"), "CustomizePanel"},
      {"a level in play", [](gametest::ShippedGame& g) { return g.BootLevel(1); }},
      {"the pause panel",
       [](gametest::ShippedGame& g) {
         return g.BootLevel(1) && g.signals.Back() && g.manager()->state() == Game::State::Pause;
       }},
      {"a tutorial page", [](gametest::ShippedGame& g) { return g.BootLevel(0); }},
      {"the results", EndLevel},
  };
  for (const Moment& moment : moments) {
    int count = 0;
    {
      gametest::ShippedGame game;
      ASSERT_TRUE(moment.reach(game)) << moment.name;
      count = static_cast<int>(ButtonsWithin(game, moment.within).size());
      EXPECT_GT(count, 0) << moment.name;
    }
    for (int i = 0; i < count; ++i) {
      gametest::ShippedGame game;
      ASSERT_TRUE(moment.reach(game)) << moment.name;
      const auto buttons = ButtonsWithin(game, moment.within);
      ASSERT_EQ(static_cast<int>(buttons.size()), count) << moment.name;
      engine::Button& button = *buttons[static_cast<std::size_t>(i)];
      const std::string name = button.object().name();
      const int before = game.OneShotsOf("button_click");
      game.Tap(button);
      EXPECT_EQ(game.OneShotsOf("button_click") - before, 1) << "\"" << name << "\" in " << moment.name;
      EXPECT_FALSE(game.w.log().Contains(engine::LogLevel::Warning, "PlayOnce ignored")) << name;
    }
  }
}

}  // namespace

namespace {

// A button that changes the scene still clicks whole: the click sounds on
// every frame until its clip has played out.
struct LeavingButton {
  const char* name;
  std::function<bool(gametest::ShippedGame&)> reach;
  const char* path;  // of the button, once reached; none: the level panel's Play
};

TEST(ShippedButtons, AButtonThatLeavesTheSceneClicksWhole) {
  const LeavingButton cases[] = {
      {"the level panel's Play",
       [](gametest::ShippedGame& g) {
         if (!g.Boot() || !Menu::MenuManager::instance || Menu::MenuManager::instance->levelButtons().empty())
           return false;
         g.Tap(*Menu::MenuManager::instance->levelButtons().front()->Find<engine::Button>());
         return true;
       },
       nullptr},
      {"the pause menu's Menu", [](gametest::ShippedGame& g) { return g.BootLevel(1) && g.signals.Back(); },
       "Canvas Pause/Menu"},
      {"the results' Menu", EndLevel, "Canvas GameOver/Menu"},
      {"the results' Restart", EndLevel, "Canvas GameOver/Restart"},
  };
  for (const LeavingButton& c : cases) {
    gametest::ShippedGame game;
    ASSERT_TRUE(c.reach(game)) << c.name;
    engine::SceneObject* object =
        c.path ? game.w.world().Find(c.path) : Menu::MenuManager::instance->levelMenuPanel->FindChild("Play");
    ASSERT_NE(object, nullptr) << c.name;
    const auto* rect = object->Find<engine::RectNode>();
    ASSERT_NE(rect, nullptr) << c.name;
    const engine::Vec2 centre = rect->screenRect().center();
    const engine::Vec2 window{centre.x, static_cast<float>(engine::Screen::height()) - centre.y};
    const double t = game.w.world().time().unscaledTime();
    game.w.pointer().Add(t + 0.01, engine::PointerActionType::Press, window);
    game.w.pointer().Add(t + 0.02, engine::PointerActionType::Release, window);
    game.w.StepFrames(2);
    // Headless, the scene goes a few frames after the click, later than on a
    // device; the scene's button sounds go at once here, as they may there.
    if (engine::SceneObject* sounds = game.w.world().Find("Button Sounds")) game.w.world().Destroy(*sounds);
    const auto clicking = [&] {
      for (const engine::SoundingVoice& v : game.w.audioHistory().voices())
        if (v.clip.find("button_click") != std::string::npos) return std::optional<engine::SoundingVoice>(v);
      return std::optional<engine::SoundingVoice>();
    };
    const std::optional<engine::SoundingVoice> click = clicking();
    ASSERT_TRUE(click) << c.name << ": no click";
    while (game.w.audioHistory().now() + 1.0 / 60.0 < click->ends) {
      game.w.StepFrames(1);
      ASSERT_TRUE(clicking()) << c.name << ": the click stopped " << click->ends - game.w.audioHistory().now()
                              << " s before its end";
    }
  }
}

}  // namespace
