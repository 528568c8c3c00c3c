#pragma once
// Runs the menu scene: the scrollable list of level buttons, the level panel
// that opens above a pressed button, and the overlay panels (settings, shop,
// customisation, credits) shown one at a time over the list.
//
// Levels unlock in order: a level's button is interactable once the level
// before it has at least one star. Buttons are ordered by the number on their
// label, so the button labelled 1 stands for level index 0.
//
// Layout relied on (checked when the scene loads):
//   level button   tagged "LevelButton", carries a Button; its first child
//                  holds a Text whose text is the level number ("1", "2", ...)
//   level panel    child 0 the title Text, children 1-3 the star Images,
//                  child 5 the score line Text, and inside it the play
//                  control (the first Button found in the panel)
//   overlay panel  a root object with a Canvas of its own

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "game/menus/MenuState.h"

namespace engine {
class ScrollView;
class SceneObject;
struct Sprite;
}  // namespace engine

namespace Menu {

class MenuManager : public engine::Component {
public:
  // The controller of the loaded menu scene; empty once its scene is gone.
  static engine::Ref<MenuManager> instance;

  engine::Ref<engine::SceneObject> levelMenuPanel;
  engine::Ref<engine::ScrollView> scrollRect;
  engine::Ref<engine::SceneObject> settingsPanel;
  engine::Ref<engine::SceneObject> shopPanel;
  engine::Ref<engine::SceneObject> customizePanel;
  engine::Ref<engine::SceneObject> creditsPanel;
  const engine::Sprite* starGrey = nullptr;
  const engine::Sprite* starYellow = nullptr;

  template <class V>
  void Fields(V& v) {
    v("levelMenuPanel", levelMenuPanel);
    v("scrollRect", scrollRect);
    v("settingsPanel", settingsPanel);
    v("shopPanel", shopPanel);
    v("customizePanel", customizePanel);
    v("creditsPanel", creditsPanel);
    v("starGrey", starGrey);
    v("starYellow", starYellow);
  }
  template <class V>
  void Methods(V& v) {
    v("DisplayLevelPanel", &MenuManager::DisplayLevelPanel);
    v("CloseLevelPanel", &MenuManager::CloseLevelPanel);
    v("StartLevel", &MenuManager::StartLevel);
    v("ShowSettingsPanel", &MenuManager::ShowSettingsPanel);
    v("ShowShopPanel", &MenuManager::ShowShopPanel);
    v("ShowCustomizePanel", &MenuManager::ShowCustomizePanel);
    v("ShowCreditsPanel", &MenuManager::ShowCreditsPanel);
    v("ReturnToLevelSelect", &MenuManager::ReturnToLevelSelect);
  }

  // Refuses a menu whose level panel, panels or level buttons lack a piece
  // the menu relies on; `error` names it.
  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnCreate() override;
  void OnStart() override;

  // Opens the level panel above the button of that level and scrolls the
  // list to it.
  void DisplayLevelPanel(int levelIndex);
  void CloseLevelPanel();
  // Starts the level whose button holds the panel.
  void StartLevel();
  // Hides the level panel and shows the overlay panel of `newState` alone;
  // LevelSelect hides them all.
  void ChangeMenuState(MenuState newState);
  void ShowSettingsPanel() { ChangeMenuState(MenuState::Settings); }
  void ShowShopPanel() { ChangeMenuState(MenuState::Shop); }
  void ShowCustomizePanel() { ChangeMenuState(MenuState::Customize); }
  void ShowCreditsPanel() { ChangeMenuState(MenuState::Credits); }
  void ReturnToLevelSelect() { ChangeMenuState(MenuState::LevelSelect); }
  MenuState menuState() const { return _menuState; }
  // The level buttons in level order.
  const std::vector<engine::Ref<engine::SceneObject>>& levelButtons() const { return _levelButtons; }

private:
  void CollectLevelButtons();
  void LockLevelsNotYetReached();
  void ShowLevelButtonsProgress();
  void ScrollToLatestUnlockedLevel();
  void ScrollTo(int levelIndex);
  engine::SceneObject* OverlayPanel(MenuState state) const;

  std::vector<engine::Ref<engine::SceneObject>> _levelButtons;
  MenuState _menuState = MenuState::LevelSelect;
  // The play control's and the level buttons' click actions.
  std::vector<engine::Subscription> _clicks;
};

}  // namespace Menu
