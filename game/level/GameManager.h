#pragma once
// Runs one level of the level scene: takes the level to play from the progress
// store, counts its time down on the time bar, holds the score, drives the
// level state (which sets the time scale and shows one of the four tagged
// panels) and announces the start and end of play to the spawners through two
// class-wide events. Enemies add to `score`; the results panel reads `score`
// and `timeBeforeEnd` when the level ends.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "game/level/GameTypes.h"

namespace engine {
class SceneNode;
class SceneObject;
class Template;
}  // namespace engine

namespace Game {

class GameManager : public engine::Component {
public:
  // The controller of the running level; empty once its object is gone.
  static inline engine::Ref<GameManager> instance;

  // Raised when play starts, with the level's enemy templates.
  static inline engine::Event<const std::vector<const engine::Template*>&> OnGameStart;
  // Raised once when the level ends.
  static inline engine::Event<> OnGameEnd;

  // Remaining level time in seconds of scaled time; replaced by the level's
  // duration before play. May end slightly below 0.
  float timeBeforeEnd = 90.0f;
  // Replaced by the level's templates before play; the editor value serves
  // only when no level is chosen.
  std::vector<const engine::Template*> enemiesPrefabs;
  // Each child of a group is one waypoint of that side.
  engine::Ref<engine::SceneObject> waypointsLeft;
  engine::Ref<engine::SceneObject> waypointsRight;
  // The object carrying the time bar: a Slider, or else a Filled Image.
  engine::Ref<engine::SceneObject> TimeSlider;
  int score = 0;

  template <class V>
  void Fields(V& v) {
    v("timeBeforeEnd", timeBeforeEnd);
    v("enemiesPrefabs", enemiesPrefabs);
    v("waypointsLeft", waypointsLeft);
    v("waypointsRight", waypointsRight);
    v("TimeSlider", TimeSlider);
    v("score", score);
  }
  template <class V>
  void Methods(V& v) {
    v("StartFromTutorial", &GameManager::StartFromTutorial);
    v("TogglePause", &GameManager::TogglePause);
    v("ReturnToMenu", &GameManager::ReturnToMenu);
    v("RestartGame", &GameManager::RestartGame);
  }

  // Refuses a level scene that lacks a piece play relies on: a tagged panel,
  // the time bar, or the tutorial pages; `error` names what is missing.
  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnRemoved() override;

  // Enters play and raises OnGameStart, unless the tutorial is showing.
  void StartGame();
  // Leaves the tutorial (whatever the state) and raises OnGameStart.
  void StartFromTutorial();
  void EndGame();
  // Playing <-> Pause; refused with an error in the log during the tutorial.
  void TogglePause();
  void ReturnToMenu();
  void RestartGame();
  // Sets the state, the time scale and which panel shows.
  void ChangeState(State newState);

  // The node of a random waypoint of `side`; null when the group is unset or
  // has no child (logged as an error).
  engine::SceneNode* GetWaypoints(Side side);

  State state() const { return _state; }
  bool gameOver() const { return _gameOver; }
  float initialTimeBeforeEnd() const { return _initialTimeBeforeEnd; }

private:
  void GoTo(const std::string& sceneName);
  // Playing -> Pause when the window loses focus; other states stay.
  void PauseOnFocusLoss();

  float _initialTimeBeforeEnd = 0.0f;
  bool _gameOver = false;
  State _state = State::Playing;
  engine::Subscription _focusLost;
  engine::Ref<engine::SceneObject> _canvasPause;
  engine::Ref<engine::SceneObject> _canvasPlay;
  engine::Ref<engine::SceneObject> _canvasGameOver;
  engine::Ref<engine::SceneObject> _canvasTutorial;
  // Set when the scene lacks a piece play relies on: the level does not run.
  bool _refused = false;
};

}  // namespace Game
