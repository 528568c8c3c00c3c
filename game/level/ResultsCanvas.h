#pragma once
// The results panel of the level scene, under the game-over panel. Each time
// it is shown it writes the final score, grades it with zero to three stars
// against the level's thresholds and, once the level is over, declares
// victory (this run raised the level's collected stars) or defeat, plays the
// matching sound, keeps the best score and credits the newly earned stars.
//
// Layout: the first child of this object's parent (the results frame) holds
// the title Text, the Images of stars one to three, and the score Text, in
// this order. Optional labels beside them, once the level is over: the
// level's name, the score each star asks for, the best score, and under the
// title what the run did (a new best score, the stars the level holds now);
// and a button to the next level, shown when that level is open to play.
// When it is hidden, the buttons of its row close up around the middle.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

struct LevelComposition;

namespace engine {
class SceneObject;
class Text;
struct Sprite;
}  // namespace engine

namespace Game {

class ResultsCanvas : public engine::Component {
public:
  const engine::Sprite* starGrey = nullptr;
  const engine::Sprite* starYellow = nullptr;
  engine::Ref<engine::Text> levelName;
  engine::Ref<engine::Text> star1Threshold;
  engine::Ref<engine::Text> star2Threshold;
  engine::Ref<engine::Text> star3Threshold;
  engine::Ref<engine::Text> bestScore;
  engine::Ref<engine::Text> runSummary;
  engine::Ref<engine::SceneObject> nextLevelButton;

  template <class V>
  void Fields(V& v) {
    v("starGrey", starGrey);
    v("starYellow", starYellow);
    v("levelName", levelName);
    v("star1Threshold", star1Threshold);
    v("star2Threshold", star2Threshold);
    v("star3Threshold", star3Threshold);
    v("bestScore", bestScore);
    v("runSummary", runSummary);
    v("nextLevelButton", nextLevelButton);
  }
  template <class V>
  void Methods(V& v) {
    v("PlayNextLevel", &ResultsCanvas::PlayNextLevel);
  }

  // Refuses a panel whose results frame lacks a label or a star image.
  static bool Validate(const engine::SceneObject& object, std::string& error);

  // Stars a score earns against the level's thresholds, 0 to 3.
  static int StarsEarned(int score, const LevelComposition& level);

  void OnActivated() override;

  // Starts the level after the one just played, as its menu button would.
  void PlayNextLevel();

private:
  // The labels around the stars and the next-level button, for level `idx`.
  void ShowDetails(const LevelComposition& level, int idx);
  // Spreads the shown buttons of the next-level button's row evenly about
  // the row's middle, at the row's own spacing.
  void CentreButtonRow();

  // The row's spacing, read from the layout the first time.
  float _buttonSpacing = 0.0f;
};

}  // namespace Game
