/*
 * Takes a level from load to its end as a small state machine. OnStart checks the scene, looks up
 * the panels, copies the chosen level's values, then either starts play or waits on a tutorial
 * page for StartFromTutorial. OnUpdate counts down while Playing and ends the level on a later
 * frame, once no time is left. State, time scale and visible panel change together in ChangeState.
 * Only the object holding the static instance runs a level, and a scene that lacks a piece is
 * refused as a whole.
 */
#include "game/level/GameManager.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/content/registry.h"
#include "engine/core/app_signals.h"
#include "engine/core/log.h"
#include "engine/core/scene_node.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/level/TutorialCanvas.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/SceneTransitionManager.h"

namespace Game {

namespace {

constexpr std::string_view kPauseTag = "CanvasPause";
constexpr std::string_view kPlayTag = "CanvasPlay";
constexpr std::string_view kGameOverTag = "CanvasGameOver";
constexpr std::string_view kTutorialTag = "CanvasTutorial";
constexpr std::array<std::string_view, 4> kPanelTags{kPauseTag, kPlayTag, kGameOverTag, kTutorialTag};

// Null both without a progress store and without a chosen level; OnStart tells the two apart for
// its warnings.
const LevelComposition* LevelToPlay() {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  return stats ? stats->currentLevelToPlay : nullptr;
}

std::string Quoted(const engine::SceneObject& object) { return "\"" + object.name() + "\""; }

// Where TutorialCanvas sits: the last child of the tutorial panel's first child.
engine::SceneObject* TutorialPagesOf(const engine::SceneObject& tutorialPanel) { return tutorialPanel.child(0); }

// Why the scene cannot run the level; empty when it can. `findTagged` looks a
// panel up the way the caller's moment allows (in the scene being built, or
// in the running world).
template <class FindTagged>
std::string MissingPiece(const GameManager& manager, const LevelComposition* level, FindTagged findTagged) {
  const engine::SceneObject* tutorialPanel = nullptr;
  for (std::string_view tag : kPanelTags) {
    const engine::SceneObject* panel = findTagged(tag);
    if (!panel) return "needs an active object tagged \"" + std::string(tag) + "\" in the scene";
    if (tag == kTutorialTag) tutorialPanel = panel;
  }

  const engine::SceneObject* bar = manager.TimeSlider.get();
  if (!bar) return "TimeSlider is not set: it needs the object carrying the time bar";
  if (!bar->Find<engine::Slider>() && !bar->Find<engine::Image>())
    return "TimeSlider (" + Quoted(*bar) + ") has no Slider or Image to show the time on";

  // The tutorial pages matter only to a level that shows one, so a scene without them still passes
  // for other levels.
  if (!level || level->displayTuto == 0) return {};
  const std::string page = std::to_string(level->displayTuto);
  if (level->displayTuto < 0) return "the level's displayTuto is " + page + ", but tutorial pages are numbered from 1";
  const engine::SceneObject* pages = TutorialPagesOf(*tutorialPanel);
  if (!pages)
    return "the level shows tutorial page " + page + ", but the tutorial panel (" + Quoted(*tutorialPanel) +
           ") has no child holding the pages";
  const engine::SceneObject* last = pages->child(static_cast<int>(pages->node().children().size()) - 1);
  if (!last || !last->Find<TutorialCanvas>())
    return "the level shows tutorial page " + page + ", but the last child of " + Quoted(*pages) +
           " carries no TutorialCanvas";
  // The limit counts every child, the last one included: with 4 children page 4 passes and page 5
  // is refused.
  if (level->displayTuto > static_cast<int>(pages->node().children().size()))
    return "the level shows tutorial page " + page + ", but " + Quoted(*pages) + " holds only " +
           std::to_string(pages->node().children().size()) + " children";
  return {};
}

// Empty references are skipped, so ChangeState also works before OnStart has looked the panels up.
void Show(const engine::Ref<engine::SceneObject>& panel, bool shown) {
  if (engine::SceneObject* p = panel.get()) p->active(shown);
}

}  // namespace

bool GameManager::Validate(const engine::SceneObject& object, std::string& error) {
  const GameManager* manager = object.Find<GameManager>();
  if (!manager) return true;
  error = MissingPiece(*manager, LevelToPlay(),
                       [&object](std::string_view tag) { return engine::FindActiveInSceneByTag(object, tag); });
  return error.empty();
}

void GameManager::OnCreate() { engine::ClaimSingleInstance(instance, *this); }

// Only the holder clears the reference: a surplus copy being removed must leave the running
// controller's claim in place.
void GameManager::OnRemoved() {
  if (instance.get() == this) instance.reset();
}

// Limited to Playing because leaving Pause leads to Playing without raising OnGameStart. Pausing a
// tutorial this way would later resume a level whose spawners were never started.
void GameManager::PauseOnFocusLoss() {
  if (_state == State::Playing && !_refused) ChangeState(State::Pause);
}

void GameManager::OnStart() {
  // A copy that lost the claim is on its way out and must not run a level.
  if (instance.get() != this) return;

  const LevelComposition* level = LevelToPlay();
  const std::string missing =
      MissingPiece(*this, level, [this](std::string_view tag) { return world().FindByTag(tag); });
  if (!missing.empty()) {
    // The state is Playing by default, so without this flag OnUpdate would count down and end a
    // level that never started.
    _refused = true;
    engine::Log::Error("GameManager on \"" + object().name() + "\": " + missing);
    return;
  }

  // A player who looks away finds the level paused where they left it.
  if (auto* signals = world().Service<engine::AppSignals>())
    _focusLost = signals->focusLost.Subscribe(this, [this] { PauseOnFocusLoss(); });

  // MissingPiece asks for active panels, so the references are taken before the first ChangeState,
  // which hides all but one of them. The loop below dereferences them without a test because the
  // same lookup has just found each tag.
  _canvasPause = world().FindByTag(kPauseTag);
  _canvasPlay = world().FindByTag(kPlayTag);
  _canvasGameOver = world().FindByTag(kGameOverTag);
  _canvasTutorial = world().FindByTag(kTutorialTag);
  for (const auto* panel : {&_canvasPause, &_canvasPlay, &_canvasGameOver, &_canvasTutorial})
    if (auto* canvas = (*panel)->Find<engine::Canvas>()) canvas->placement = engine::CanvasPlacement::Overlay;

  if (!Global::PlayerStatsManager::instance) {
    engine::Log::Warning("PlayerStatsManager instance is null!");
    // Without a level the editor's time and templates stay in use. The starting time must still be
    // recorded, since the time bar divides by it.
    _initialTimeBeforeEnd = timeBeforeEnd;
  } else if (!level) {
    engine::Log::Warning("PlayerStatsManager.instance.currentLevelToPlay is null!");
    _initialTimeBeforeEnd = timeBeforeEnd;
  } else {
    enemiesPrefabs = level->EnemiesPrefabs;
    timeBeforeEnd = _initialTimeBeforeEnd = level->TimeBeforeEnd;
    if (level->displayTuto != 0) {
      // The state changes first, so the tutorial panel is switched on before its page is chosen,
      // and the StartGame call below returns without starting play. The unguarded chain to
      // TutorialCanvas rests on MissingPiece having checked the same level's pages.
      ChangeState(State::Tutorial);
      engine::SceneObject* pages = TutorialPagesOf(*_canvasTutorial);
      pages->child(static_cast<int>(pages->node().children().size()) - 1)
          ->Find<TutorialCanvas>()
          ->SetTutorial(level->displayTuto);
    }
  }
  // Raises OnGameStart unless the tutorial is up, so listeners must have subscribed by now;
  // EnemySpawner does so in OnCreate.
  StartGame();
}

void GameManager::OnUpdate() {
  if (instance.get() != this || _refused) return;
  if (_state == State::Tutorial || _state == State::Pause) return;
  if (_state == State::Playing && timeBeforeEnd > 0.0f) {
    timeBeforeEnd -= world().time().frameTime();
    // The bar shows time used, not time left: 12 seconds left of 30 give 1 - 12/30 = 0.6. The last
    // step may pass 1 slightly, as the remaining time can drop below 0.
    const float elapsed = _initialTimeBeforeEnd > 0.0f ? 1.0f - timeBeforeEnd / _initialTimeBeforeEnd : 1.0f;
    if (engine::SceneObject* bar = TimeSlider.get()) {
      if (auto* slider = bar->Find<engine::Slider>())
        slider->value(elapsed);
      else if (auto* image = bar->Find<engine::Image>())
        image->fillAmount(elapsed);
    }
    return;
  }
  // Reached on the frame after the time ran out, and again on each later frame in GameOver;
  // _gameOver keeps the end from being announced twice.
  if (!_gameOver) EndGame();
}

void GameManager::StartGame() {
  if (_state == State::Tutorial) return;
  ChangeState(State::Playing);
  OnGameStart.Raise(enemiesPrefabs);
}

// StartGame cannot serve here, because it returns while the state is still Tutorial.
void GameManager::StartFromTutorial() {
  ChangeState(State::Playing);
  OnGameStart.Raise(enemiesPrefabs);
}

void GameManager::EndGame() {
  _gameOver = true;
  // The state changes before the event is raised, so listeners of OnGameEnd already find GameOver
  // and a time scale of 0.
  ChangeState(State::GameOver);
  OnGameEnd.Raise();
  engine::Log::Info("Game Over!");
}

void GameManager::TogglePause() {
  switch (_state) {
    case State::Playing: ChangeState(State::Pause); return;
    case State::Pause: ChangeState(State::Playing); return;
    case State::GameOver: return;
    case State::Tutorial: break;
  }
  engine::Log::Error("TogglePause: state " + std::string(StateName(_state)) +
                     " is out of range: only Playing and Pause can be toggled");
}

void GameManager::ReturnToMenu() {
  engine::Log::Info("Return to Main Menu");
  GoTo("Menu");
}

void GameManager::RestartGame() {
  engine::Log::Info("Restart Game");
  GoTo("Game");
}

// Without a transition manager the request is dropped with a warning, and the level stays in its
// current state.
void GameManager::GoTo(const std::string& sceneName) {
  SceneTransitionManager* transitions = SceneTransitionManager::instance.get();
  if (!transitions) {
    engine::Log::Warning("SceneTransitionManager instance is null!");
    return;
  }
  transitions->GoToScene(sceneName);
}

void GameManager::ChangeState(State newState) {
  _state = newState;
  // A scale of 0 outside Playing stops whatever counts on scaled time, including the spawners'
  // countdowns.
  world().time().timeScale(newState == State::Playing ? 1.0f : 0.0f);
  Show(_canvasPause, newState == State::Pause);
  Show(_canvasPlay, newState == State::Playing);
  Show(_canvasGameOver, newState == State::GameOver);
  Show(_canvasTutorial, newState == State::Tutorial);
}

engine::SceneNode* GameManager::GetWaypoints(Side side) {
  engine::SceneObject* group = (side == Side::Right ? waypointsRight : waypointsLeft).get();
  const std::string_view groupName = side == Side::Right ? "waypointsRight" : "waypointsLeft";
  if (!group || group->node().children().empty()) {
    engine::Log::Error("GameManager: " + std::string(groupName) + " holds no waypoint");
    return nullptr;
  }
  // The upper bound must be exclusive for k to be a valid index: 4 waypoints give 0 to 3.
  const int k = world().random().Range(0, static_cast<int>(group->node().children().size()));
  return group->node().child(k);
}

}  // namespace Game
