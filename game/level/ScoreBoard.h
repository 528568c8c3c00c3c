#pragma once
// The level's score on screen while it is played, with what the next star
// asks for beside it ("Next star: 150"), and the seconds left beside the
// time bar. Reads the running level controller and the level being played;
// writes a label only when its words change.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

struct LevelComposition;

namespace engine {
class Text;
}  // namespace engine

namespace Game {

class ScoreBoard : public engine::Component {
public:
  engine::Ref<engine::Text> scoreLabel;
  engine::Ref<engine::Text> goalLabel;
  engine::Ref<engine::Text> timeLabel;

  template <class V>
  void Fields(V& v) {
    v("scoreLabel", scoreLabel);
    v("goalLabel", goalLabel);
    v("timeLabel", timeLabel);
  }

  void OnActivated() override;
  void OnUpdate() override;

  // "Next star: 150 (2 of 3)", or "All three stars!" once the last is reached;
  // empty without thresholds to show.
  static std::string GoalText(int score, const LevelComposition* level);
  // Whole seconds left, rounded up: "0:09", "1:30".
  static std::string TimeText(float secondsLeft);

private:
  void Refresh();
};

}  // namespace Game
