/*
 * Builds the level list once at start, in an order that matters: the buttons are gathered and
 * sorted, locked by the stars of the level before, drawn with their progress, then scrolled to,
 * and the later steps read the order and the interactable flags left by the earlier ones. A place
 * in _levelButtons is the level index used for stats, scrolling and launching. A press moves the
 * one shared level panel under the pressed button, and StartLevel works the level out again from
 * that parent. The overlay panels are driven by one table keyed by menu state.
 */
#include "game/menus/MenuManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/menus/LevelButtonLook.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/LevelLaunch.h"

namespace Menu {

namespace {

constexpr std::string_view kLevelButtonTag = "LevelButton";
constexpr int kTitleChild = 0;
constexpr int kFirstStarChild = 1;
constexpr int kStarCount = 3;
constexpr int kScoreLineChild = 5;
// The panel sits this far above its button's pivot, in the button's units.
constexpr float kPanelHeightAboveButton = 360.0f;

// from_chars skips no leading space and takes no plus sign, and the end check refuses anything
// left over: "12" gives 12, while " 12", "12a" and an empty text give nothing. A number too large
// for int is refused too.
std::optional<int> ParseLevelNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

const engine::Text* ButtonLabelOf(const engine::SceneObject& button) {
  const engine::SceneObject* label = button.child(0);
  return label ? label->Find<engine::Text>() : nullptr;
}

// A missing or unreadable label counts as 0, which sorts its button ahead of level 1 and moves the
// index of each button behind it up by one.
int LevelNumberOf(const engine::SceneObject& button) {
  const engine::Text* label = ButtonLabelOf(button);
  return label ? ParseLevelNumber(label->text).value_or(0) : 0;
}

engine::Text* TextOfChild(const engine::SceneObject& panel, int index) {
  const engine::SceneObject* child = panel.child(index);
  return child ? child->Find<engine::Text>() : nullptr;
}

engine::Image* ImageOfChild(const engine::SceneObject& panel, int index) {
  const engine::SceneObject* child = panel.child(index);
  return child ? child->Find<engine::Image>() : nullptr;
}

engine::Button* PlayButtonOf(const engine::SceneObject& panel) { return panel.FindInChildren<engine::Button>(true); }

int CountEarned(const Global::PlayerStatsManager::StarFlags& flags) {
  return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

// Why the level panel cannot be shown; empty when it can.
std::string LevelPanelProblem(const engine::SceneObject& panel) {
  const std::string where = " of the level panel \"" + panel.name() + "\"";
  // DisplayLevelPanel uses these children without testing them again, so any further child it
  // comes to rely on has to be tested here as well.
  if (!TextOfChild(panel, kTitleChild)) return "child 0" + where + " must be the title Text";
  for (int k = 0; k < kStarCount; ++k)
    if (!ImageOfChild(panel, kFirstStarChild + k))
      return fmt::format("child {}{} must be the Image of star {}", kFirstStarChild + k, where, k + 1);
  if (!TextOfChild(panel, kScoreLineChild))
    return fmt::format("child {}{} must be the score line Text", kScoreLineChild, where);
  if (!PlayButtonOf(panel)) return "the level panel \"" + panel.name() + "\" holds no Button to play with";
  return {};
}

// Goes depth first and turns back at an inactive object, so buttons beneath one are not collected.
// The loop has no count to go by: it ends at the first index for which child() gives null.
void CollectTagged(const engine::SceneObject& object, std::vector<const engine::SceneObject*>& out) {
  if (!object.activeInTree()) return;
  if (object.HasTag(kLevelButtonTag)) out.push_back(&object);
  for (int i = 0; const engine::SceneObject* child = object.child(i); ++i) CollectTagged(*child, out);
}

std::string LevelButtonProblem(const engine::SceneObject& button) {
  const std::string what = "the level button \"" + button.name() + "\"";
  if (!button.Find<engine::Button>()) return what + " carries no Button";
  const engine::Text* label = ButtonLabelOf(button);
  if (!label) return what + " needs a Text on its first child, the level number";
  // The parser accepts "0" and "-3" as numbers, so the lower bound needs this second test.
  if (!ParseLevelNumber(label->text) || *ParseLevelNumber(label->text) < 1)
    return what + " is labelled \"" + label->text + "\", not a level number (1 or more)";
  return {};
}

// The panels shown over level select, one row each: the state that shows the
// panel and the field that holds it.
struct OverlayPanelRow {
  MenuState state;
  const char* field;
  // A pointer to member, so that one constant table serves whichever menu is at hand; the object
  // is supplied at the point of use.
  engine::Ref<engine::SceneObject> MenuManager::*panel;
};
// LevelSelect has no row, so entering it matches nothing and every overlay panel is switched off.
// A new overlay state needs a row here, or entering it would hide the other panels and show none.
constexpr OverlayPanelRow kOverlayPanels[] = {
    {MenuState::Settings, "settingsPanel", &MenuManager::settingsPanel},
    {MenuState::Shop, "shopPanel", &MenuManager::shopPanel},
    {MenuState::Customize, "customizePanel", &MenuManager::customizePanel},
    {MenuState::Credits, "creditsPanel", &MenuManager::creditsPanel},
};

}  // namespace

engine::Ref<MenuManager> MenuManager::instance;

bool MenuManager::Validate(const engine::SceneObject& object, std::string& error) {
  const MenuManager* menu = object.Find<MenuManager>();
  if (!menu) return true;
  if (!menu->levelMenuPanel) {
    error = "levelMenuPanel is not set";
    return false;
  }
  if (error = LevelPanelProblem(*menu->levelMenuPanel); !error.empty()) return false;
  if (!menu->scrollRect) {
    error = "scrollRect is not set";
    return false;
  }
  // An overlay panel may be left unset. One that is set needs its own Canvas because OnStart sets
  // the placement on that Canvas, and would pass over a panel without one.
  for (const OverlayPanelRow& row : kOverlayPanels) {
    const engine::SceneObject* panel = (menu->*row.panel).get();
    if (panel && !panel->Find<engine::Canvas>()) {
      error = std::string(row.field) + " \"" + panel->name() + "\" must carry a Canvas of its own";
      return false;
    }
  }
  // The search starts at the scene's root objects, not at the menu, so buttons are found wherever
  // they stand. An object that belongs to no scene skips this check, and a scene without level
  // buttons passes it.
  std::vector<const engine::SceneObject*> buttons;
  if (object.scene())
    for (const engine::SceneObject* root : object.scene()->rootObjects()) CollectTagged(*root, buttons);
  for (const engine::SceneObject* button : buttons)
    if (error = LevelButtonProblem(*button); !error.empty()) return false;
  return true;
}

void MenuManager::OnCreate() { engine::ClaimSingleInstance(instance, *this); }

void MenuManager::OnStart() {
  for (const OverlayPanelRow& row : kOverlayPanels)
    if (engine::SceneObject* panel = (this->*row.panel).get())
      if (auto* canvas = panel->Find<engine::Canvas>()) canvas->placement = engine::CanvasPlacement::Overlay;

  if (levelMenuPanel)
    if (engine::Button* play = PlayButtonOf(*levelMenuPanel))
      _clicks.push_back(play->onClick.Subscribe(this, [this] { StartLevel(); }));

  // Brings the panels to a known state however the scene was saved: level panel closed, overlay
  // panels hidden.
  ChangeMenuState(MenuState::LevelSelect);
  CollectLevelButtons();
  for (std::size_t i = 0; i < _levelButtons.size(); ++i) {
    // The index is copied into the click action, so the action stays tied to the order of this
    // moment. Sorting or collecting the buttons again later would need new subscriptions.
    const int levelIndex = static_cast<int>(i);
    if (auto* button = _levelButtons[i]->Find<engine::Button>())
      _clicks.push_back(button->onClick.Subscribe(this, [this, levelIndex] { DisplayLevelPanel(levelIndex); }));
  }
  LockLevelsNotYetReached();
  ShowLevelButtonsProgress();
  ScrollToLatestUnlockedLevel();
}

// The menu opens on the level to play next, with the one played before it
// peeking in below, so the list shows it goes on downwards.
void MenuManager::ScrollToLatestUnlockedLevel() {
  int latest = 0;
  for (std::size_t i = 0; i < _levelButtons.size(); ++i)
    if (const auto* button = _levelButtons[i]->Find<engine::Button>(); button && button->interactable())
      latest = static_cast<int>(i);
  // The highest interactable index counts, and the list aims one below it: with indices 0 to 4
  // open, latest is 4 and the list scrolls to 3. With only the first level open, max keeps the
  // target at 0 and not -1.
  ScrollTo(std::max(latest - 1, 0));
}

// With a single button there is nowhere to scroll: the list stays at its bottom.
void MenuManager::ScrollTo(int levelIndex) {
  if (!scrollRect) return;
  const std::size_t count = _levelButtons.size();
  // Position 0 is the bottom of the list, so the first level stands lowest. Dividing by count - 1
  // puts the last button at exactly 1: with 5 buttons, index 1 gives 1 / 4 = 0.25. The test on
  // count also keeps an empty list or a single button from reaching the division.
  scrollRect->verticalNormalizedPosition(count > 1 ? static_cast<float>(levelIndex) / static_cast<float>(count - 1)
                                                   : 0.0f);
}

// The level index comes from the sorted place, not from the label: labels 1, 2, 4 would become
// indices 0, 1, 2. Label and index agree only when the labels run from 1 without gaps or repeats.
// Buttons with equal labels keep the order in which they were found.
void MenuManager::CollectLevelButtons() {
  _levelButtons.clear();
  for (engine::SceneObject* button : world().FindAllByTag(kLevelButtonTag)) _levelButtons.emplace_back(button);
  std::stable_sort(_levelButtons.begin(), _levelButtons.end(),
                   [](const auto& a, const auto& b) { return LevelNumberOf(*a) < LevelNumberOf(*b); });
}

void MenuManager::LockLevelsNotYetReached() {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!stats) {
    engine::Log::Warning("MenuManager: no PlayerStatsManager, every level but the first stays locked");
  }
  // Starts at 1, so the first level is never locked here. For i = 3 the stars of index 2 are
  // counted, and a single one is enough. Buttons are only ever switched off, so an open level
  // relies on its button being interactable already.
  for (std::size_t i = 1; i < _levelButtons.size(); ++i) {
    const bool previousHasAStar = stats && CountEarned(stats->GetLevelStarsCollected(static_cast<int>(i) - 1)) > 0;
    if (!previousHasAStar)
      if (auto* button = _levelButtons[i]->Find<engine::Button>()) button->interactable(false);
  }
}

void MenuManager::ShowLevelButtonsProgress() {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  for (std::size_t i = 0; i < _levelButtons.size(); ++i) {
    LevelButtonLook* look = _levelButtons[i]->Find<LevelButtonLook>();
    if (!look) continue;
    const auto* button = _levelButtons[i]->Find<engine::Button>();
    // Stands in for the stats when there are none, with no star earned. It is declared ahead of
    // flags because flags may refer to it.
    const Global::PlayerStatsManager::StarFlags none{};
    const auto& flags = stats ? stats->GetLevelStarsCollected(static_cast<int>(i)) : none;
    look->Show(flags, button && button->interactable(), starGrey, starYellow);
  }
}

void MenuManager::DisplayLevelPanel(int levelIndex) {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!levelMenuPanel || !stats || levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= _levelButtons.size() ||
      !_levelButtons[static_cast<std::size_t>(levelIndex)])
    return;
  engine::SceneObject& panel = *levelMenuPanel;
  // Scenes from content are checked when they load; one built otherwise may lack a piece.
  if (const std::string problem = LevelPanelProblem(panel); !problem.empty()) {
    engine::Log::Error("MenuManager: " + problem);
    return;
  }
  panel.active(true);

  // Indices count from 0 and titles from 1, so index 4 reads "Level 5".
  TextOfChild(panel, kTitleChild)->text = "Level " + std::to_string(levelIndex + 1);
  const auto& flags = stats->GetLevelStarsCollected(levelIndex);
  for (int k = 0; k < kStarCount; ++k)
    ImageOfChild(panel, kFirstStarChild + k)->sprite = flags[static_cast<std::size_t>(k)] ? starYellow : starGrey;

  const int earned = CountEarned(flags);
  // The number of stars earned also picks the score to ask for: 0 with no star, 1 with one, 2 with
  // two. At three stars there is no further score to reach, so the best score is shown.
  TextOfChild(panel, kScoreLineChild)->text =
      earned < kStarCount ? "Score to reach : " + stats->GetLevelScoreToReach(levelIndex, earned)
                          : "Best score : " + stats->GetLevelBestScore(levelIndex);

  engine::SceneObject& button = *_levelButtons[static_cast<std::size_t>(levelIndex)];
  // The new parent does two jobs: it places the panel and it tells StartLevel which level was
  // chosen. The local position is set after the move because it is measured from the parent.
  panel.node().Reparent(&button.node(), false);
  engine::EnsureRectNode(panel).localPosition(engine::Vec3(0.0f, kPanelHeightAboveButton, 0.0f));

  ScrollTo(levelIndex);
}

void MenuManager::CloseLevelPanel() {
  // The panel is hidden but not moved back, so its parent is still the button it was last opened
  // on.
  if (levelMenuPanel) levelMenuPanel->active(false);
}

void MenuManager::StartLevel() {
  if (!levelMenuPanel) return;
  const engine::SceneObject* holder = levelMenuPanel->parent();
  // No chosen level is stored: the place of the panel's parent in the sorted list is the level
  // index. The search fails while the panel has not yet been moved under any button.
  auto it = std::find_if(_levelButtons.begin(), _levelButtons.end(),
                         [holder](const auto& button) { return button.get() == holder; });
  if (it == _levelButtons.end()) {
    engine::Log::Warning("MenuManager: the level panel is not open on a level button, no level starts");
    return;
  }
  LaunchLevel(static_cast<int>(it - _levelButtons.begin()));
}

engine::SceneObject* MenuManager::OverlayPanel(MenuState state) const {
  for (const OverlayPanelRow& row : kOverlayPanels)
    if (row.state == state) return (this->*row.panel).get();
  return nullptr;  // level select is the menu itself
}

void MenuManager::ChangeMenuState(MenuState newState) {
  CloseLevelPanel();
  _menuState = newState;
  // Every row is written on each change, so the panel shown before need not be remembered and
  // asking for the current state again does no harm.
  for (const OverlayPanelRow& row : kOverlayPanels)
    if (engine::SceneObject* panel = (this->*row.panel).get()) panel->active(row.state == newState);
}

}  // namespace Menu
