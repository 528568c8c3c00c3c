#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/input/pointer_action.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/level/GameManager.h"
#include "game/menus/MenuManager.h"
#include "game/progress/PlayerStatsManager.h"
#include "tests/game/shipped_game.h"

namespace {

using Menu::MenuManager;

class LevelSelect : public menutest::ShippedGame {
protected:
  MenuManager& Menu() { return *MenuManager::instance; }
  engine::SceneObject& Button(int levelIndex) {
    return *Menu().levelButtons().at(static_cast<std::size_t>(levelIndex));
  }
  engine::SceneObject& Panel() { return *Menu().levelMenuPanel; }
  std::string PanelText(int child) { return Panel().child(child)->Find<engine::Text>()->text; }
  std::string PanelStars() {
    std::string stars;
    for (int k = 1; k <= 3; ++k)
      stars += Panel().child(k)->Find<engine::Image>()->sprite == Menu().starYellow ? 'Y' : 'g';
    return stars;
  }
  // Drags the level list by `dy` screen pixels (up is positive), holding an
  // empty part of it beside the buttons.
  void DragList(float dy) { run().Drag({200.0f, 300.0f}, {200.0f, 300.0f + dy}); }
  // "1" for an interactable level button, "0" for a locked one, in level order.
  std::string Unlocked() {
    std::string out;
    for (const auto& button : Menu().levelButtons()) out += button->Find<engine::Button>()->interactable() ? '1' : '0';
    return out;
  }
  // What the buttons show: "L" for the lock mark, else the earned stars ("Y" earned, "g" not).
  std::string Looks() {
    std::string out;
    for (const auto& button : Menu().levelButtons()) {
      if (out.size()) out += ' ';
      if (button->FindChild("Lock")->active()) {
        out += 'L';
        continue;
      }
      for (int k = 1; k <= 3; ++k) {
        const auto* star = button->FindChild("Stars/Star " + std::to_string(k))->Find<engine::Image>();
        out += star->sprite == Menu().starYellow ? 'Y' : 'g';
      }
    }
    return out;
  }
};

TEST_F(LevelSelect, ButtonsAreInLevelOrderAndUnlockOnceTheLevelBeforeHasAStar) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stored;
    const char* unlocked;
    const char* looks;
  };
  const Case cases[] = {
      {"fresh store", {}, "100", "ggg L L"},
      {"first star of level 1", {{"LevelStarsCollected_0", "100"}}, "110", "Ygg ggg L"},
      {"only the second star of level 1", {{"LevelStarsCollected_0", "010"}}, "110", "gYg ggg L"},
      {"a star on level 2 alone", {{"LevelStarsCollected_1", "111"}}, "101", "ggg L ggg"},
      {"every star", {{"LevelStarsCollected_0", "111"}, {"LevelStarsCollected_1", "110"}}, "111", "YYY YYg ggg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(progressFile);
    Seed([&](engine::KeyValueStore& store) {
      if (c.stored.empty()) return;
      store.SetInt("Stars", 0);
      store.SetString("OwnedSkins", "Default");
      store.SetString("CurrentSkin", "Default");
      for (const auto& [key, value] : c.stored) store.SetString(key, value);
    });
    Start().BootTo("Menu");
    ASSERT_TRUE(MenuManager::instance);
    // One button per level; the levels past the third have no stars here, so they stay locked.
    const std::size_t count = Global::PlayerStatsManager::instance->levels->levels.size();
    ASSERT_EQ(Menu().levelButtons().size(), count);
    ASSERT_GE(count, 3u);
    for (std::size_t i = 0; i < count; ++i)
      EXPECT_EQ(Button(static_cast<int>(i)).child(0)->Find<engine::Text>()->text, std::to_string(i + 1));
    std::string unlocked = c.unlocked, looks = c.looks;
    for (std::size_t i = 3; i < count; ++i) {
      unlocked += '0';
      looks += " L";
    }
    EXPECT_EQ(Unlocked(), unlocked);
    EXPECT_EQ(Looks(), looks);
    Quit();
  }
}

TEST_F(LevelSelect, ALockedButtonOpensNothing) {
  Start().BootTo("Menu");
  run().Tap(Button(1));
  EXPECT_FALSE(Panel().active());
  run().Tap(Button(0));
  EXPECT_TRUE(Panel().active());
}

TEST_F(LevelSelect, TheLevelPanelShowsTheStarsAndTheScoreToAimFor) {
  // The score to reach is the next star's threshold of the first level.
  struct Case {
    const char* flags;
    int best;
    const char* stars;
    int nextStar;  // 0: all three collected, the best score shows instead
  };
  const Case cases[] = {
      {"000", 0, "ggg", 1},
      {"100", 60, "Ygg", 2},
      {"110", 120, "YYg", 3},
      // Two flags set count as two stars, wherever they are.
      {"011", 120, "gYY", 3},
      {"111", 170, "YYY", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    std::filesystem::remove(progressFile);
    Seed([&](engine::KeyValueStore& store) {
      store.SetInt("Stars", 0);
      store.SetString("OwnedSkins", "Default");
      store.SetString("CurrentSkin", "Default");
      store.SetString("LevelStarsCollected_0", c.flags);
      store.SetInt("LevelBestScore_0", c.best);
    });
    Start().BootTo("Menu");
    EXPECT_FALSE(Panel().active());
    // The menu opens on the latest level unlocked; the first is further down the list.
    DragList(400.0f);
    run().Tap(Button(0));
    ASSERT_TRUE(Panel().active());
    EXPECT_EQ(PanelText(0), "Level 1");
    EXPECT_EQ(PanelStars(), c.stars);
    const LevelComposition* first = Global::PlayerStatsManager::instance->GetLevelByIndex(0);
    ASSERT_NE(first, nullptr);
    const int thresholds[] = {first->scoreForStar1, first->scoreForStar2, first->scoreForStar3};
    EXPECT_EQ(PanelText(5), c.nextStar ? "Score to reach : " + std::to_string(thresholds[c.nextStar - 1])
                                       : "Best score : " + std::to_string(c.best));
    // Over its button, 360 units above the button's centre.
    EXPECT_EQ(Panel().parent(), &Button(0));
    EXPECT_EQ(Panel().node().localPosition(), engine::Vec3(0.0f, 360.0f, 0.0f));
    Quit();
  }
}

TEST_F(LevelSelect, OpeningALevelScrollsTheListToItsButton) {
  Seed([](engine::KeyValueStore& store) {
    store.SetInt("Stars", 0);
    store.SetString("OwnedSkins", "Default");
    store.SetString("CurrentSkin", "Default");
    store.SetString("LevelStarsCollected_0", "100");
    store.SetString("LevelStarsCollected_1", "100");
  });
  Start().BootTo("Menu");
  engine::ScrollView& list = *Menu().scrollRect;
  // Level index i of n sits at i / (n - 1) of the list, from its bottom.
  const float last = static_cast<float>(Menu().levelButtons().size() - 1);
  // The menu opens on the latest level unlocked, with the one before it below.
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1.0f / last);
  run().Tap(Button(2));
  EXPECT_EQ(Panel().parent(), &Button(2));
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 2.0f / last);
  DragList(150.0f);
  EXPECT_LT(list.verticalNormalizedPosition(), 2.0f / last);
  run().Tap(Button(1));
  EXPECT_EQ(Panel().parent(), &Button(1));
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1.0f / last);
  DragList(400.0f);
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 0.0f);
  run().Tap(Button(0));
  EXPECT_EQ(Panel().parent(), &Button(0));
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 0.0f);
  EXPECT_EQ(PanelText(0), "Level 1");
}

TEST_F(LevelSelect, ThePanelClosesByItsCloseControlAndByTheBackKey) {
  Start().BootTo("Menu");
  run().Tap(Button(0));
  ASSERT_TRUE(Panel().active());
  run().Tap(*Panel().FindChild("Close"));
  EXPECT_FALSE(Panel().active());

  run().Tap(Button(0));
  ASSERT_TRUE(Panel().active());
  EXPECT_TRUE(run().signals().Back());
  EXPECT_FALSE(Panel().active());
  // Nothing is left to close.
  EXPECT_FALSE(run().signals().Back());
}

TEST_F(LevelSelect, ThePlayControlStartsTheLevelOfItsButton) {
  Start().BootTo("Menu");
  run().Tap(Button(0));
  run().Tap(*Panel().FindChild("Play"));
  ASSERT_TRUE(run().WaitForScene("Game"));
  auto* stats = Global::PlayerStatsManager::instance.get();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->GetCurrentLevelIndex(), 0);
  ASSERT_TRUE(Game::GameManager::instance);
  EXPECT_FALSE(MenuManager::instance);
}

}  // namespace

namespace {

// The level list's view and the buttons that its top edge, under the title, cuts.
std::vector<std::string> CutUnderTheTitle(const engine::ScrollView& list,
                                          const std::vector<engine::SceneObject*>& buttons) {
  const engine::Rect view = list.viewport->screenRect();
  const float top = view.y + view.height;
  std::vector<std::string> cut;
  for (const engine::SceneObject* button : buttons) {
    const engine::Rect r = button->Find<engine::RectNode>()->screenRect();
    if (r.y < top && r.y + r.height > top) cut.push_back(button->child(0)->Find<engine::Text>()->text);
  }
  return cut;
}

class LevelListWheel : public LevelSelect {
protected:
  // Turns the mouse wheel by `notches` over an empty part of the list.
  void Wheel(float notches) {
    const double now = run().w().world().time().unscaledTime();
    engine::TimedPointerEvent turn;
    turn.time = now + 0.02;
    turn.event.type = engine::PointerActionType::Wheel;
    turn.event.windowPosition = {200.0f, static_cast<float>(engine::Screen::height()) - 300.0f};
    turn.event.device = engine::PointerDevice::Mouse;
    turn.event.wheel = {0.0f, notches};
    run().w().pointer().Add(turn);
    run().w().StepSeconds(0.5);
  }
  std::vector<engine::SceneObject*> Buttons() {
    std::vector<engine::SceneObject*> out;
    for (const auto& b : Menu().levelButtons()) out.push_back(b.get());
    return out;
  }
};

TEST_F(LevelListWheel, TheWheelScrollsTheListAndItRestsWithNoNumberUnderTheTitle) {
  for (const bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "phone" : "desktop");
    if (phone) engine::Screen::SetSize(390, 844);
    Start().BootTo("Menu");
    engine::ScrollView& list = *Menu().scrollRect;
    ASSERT_NEAR(list.verticalNormalizedPosition(), 0.0f, 1e-4f);
    float before = list.verticalNormalizedPosition();
    // Away from the player shows the higher levels, a notch or so at a time.
    for (int turn = 0; turn < 4; ++turn) {
      Wheel(1.0f);
      EXPECT_GT(list.verticalNormalizedPosition(), before) << "turn " << turn;
      EXPECT_EQ(CutUnderTheTitle(list, Buttons()), std::vector<std::string>{}) << "turn " << turn;
      before = list.verticalNormalizedPosition();
    }
    Wheel(-0.5f);
    EXPECT_LT(list.verticalNormalizedPosition(), before);
    EXPECT_EQ(CutUnderTheTitle(list, Buttons()), std::vector<std::string>{});
    before = list.verticalNormalizedPosition();
    Wheel(-40.0f);
    EXPECT_LT(list.verticalNormalizedPosition(), before) << "back to the first levels";
    EXPECT_EQ(CutUnderTheTitle(list, Buttons()), std::vector<std::string>{});
    // A drag that leaves a button cut under the title is set straight too.
    DragList(-37.0f);
    run().w().StepSeconds(0.5);
    EXPECT_EQ(CutUnderTheTitle(list, Buttons()), std::vector<std::string>{});
    Quit();
  }
  engine::Screen::SetSize(1280, 720);
}

TEST_F(LevelSelect, ATapOnTheOpenPanelsBackgroundDoesNotPressItsButtonAgain) {
  Start().BootTo("Menu");
  engine::ScrollView& list = *Menu().scrollRect;
  run().Tap(Button(0));
  ASSERT_TRUE(Panel().active());
  // The list moved away from where opening the level put it.
  DragList(60.0f);
  run().w().StepSeconds(0.5);
  const float moved = list.verticalNormalizedPosition();
  ASSERT_GT(moved, 0.0f);
  const engine::Rect panel = Panel().Find<engine::RectNode>()->screenRect();
  const engine::Vec2 background{panel.x + 12.0f, panel.y + 12.0f};
  ASSERT_EQ(engine::PointerRouter::current()->CastRay(background), &Panel()) << "a bare part of the panel";
  run().TapAt(background);
  EXPECT_TRUE(Panel().active());
  EXPECT_EQ(Panel().parent(), &Button(0));
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), moved) << "opening the level again would scroll back to it";
}

}  // namespace

namespace {

// The level buttons that an edge of the list's view cuts, each as its label.
std::vector<std::string> CutByTheView(const engine::ScrollView& list) {
  const engine::Rect view = list.viewport->screenRect();
  std::vector<std::string> cut;
  for (const auto& button : MenuManager::instance->levelButtons()) {
    const engine::Rect r = button->Find<engine::RectNode>()->screenRect();
    const bool inside = r.y >= view.y - 0.5f && r.y + r.height <= view.y + view.height + 0.5f;
    const bool outside = r.y + r.height <= view.y + 0.5f || r.y >= view.y + view.height - 0.5f;
    if (!inside && !outside) cut.push_back(button->child(0)->Find<engine::Text>()->text);
  }
  return cut;
}

bool WhollyShown(const engine::ScrollView& list, const engine::SceneObject& button) {
  const engine::Rect view = list.viewport->screenRect();
  const engine::Rect r = button.Find<engine::RectNode>()->screenRect();
  return r.y >= view.y - 0.5f && r.y + r.height <= view.y + view.height + 0.5f;
}

TEST_F(LevelSelect, TheListOpensAndClosesItsPanelWithEveryButtonWhollyInOrOutOfViewAtAnyWindowShape) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{1280, 720}, {720, 1560}, {390, 844}, {844, 390}};
  const engine::ScreenInsets notched{47.0f, 0.0f, 34.0f, 0.0f};
  // Levels with a star: the menu opens on the one after them.
  for (const int starred : {0, 1, 3, 5, 9}) {
    for (const Shape shape : shapes) {
      for (const bool notch : {false, true}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + (notch ? " notched" : "") +
                     ", " + std::to_string(starred) + " levels with a star");
        engine::Screen::SetSize(shape.width, shape.height);
        engine::Screen::SetSafeAreaInsets(notch ? notched : engine::ScreenInsets{});
        Seed([starred](engine::KeyValueStore& store) {
          for (int level = 0; level < starred; ++level)
            store.SetString("LevelStarsCollected_" + std::to_string(level), "100");
        });
        Start().BootTo("Menu");
        const engine::ScrollView& list = *Menu().scrollRect;
        EXPECT_EQ(CutByTheView(list), std::vector<std::string>{}) << "as the menu opens";
        ASSERT_TRUE(WhollyShown(list, Button(starred))) << "the level to play next";
        // Its panel opened and closed again: the list is set straight anew.
        run().Tap(Button(starred));
        ASSERT_TRUE(Panel().active());
        ASSERT_TRUE(run().signals().Back());
        ASSERT_FALSE(Panel().active());
        run().w().StepSeconds(0.5);
        EXPECT_EQ(CutByTheView(list), std::vector<std::string>{}) << "once the panel is closed";
        Quit();
      }
    }
  }
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetSafeAreaInsets({});
}

}  // namespace
