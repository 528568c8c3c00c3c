#pragma once
// The results panel of the level scene, under the game-over panel. Each time
// it is shown it writes the final score, grades it with zero to three stars
// against the level's thresholds and, once the level is over, declares
// victory (this run raised the level's collected stars) or defeat, plays the
// matching sound, keeps the best score and credits the newly earned stars.
//
// Layout: the first child of this object's parent (the results frame) holds
// the title Text, the Images of stars one to three, and the score Text, in
// this order.

#include <string>

#include "engine/core/component.h"

struct LevelComposition;

namespace engine {
class SceneObject;
struct Sprite;
}  // namespace engine

namespace Game {

class ResultsCanvas : public engine::Component {
public:
  const engine::Sprite* starGrey = nullptr;
  const engine::Sprite* starYellow = nullptr;

  template <class V>
  void Fields(V& v) {
    v("starGrey", starGrey);
    v("starYellow", starYellow);
  }

  // Refuses a panel whose results frame lacks a label or a star image.
  static bool Validate(const engine::SceneObject& object, std::string& error);

  // Stars a score earns against the level's thresholds, 0 to 3.
  static int StarsEarned(int score, const LevelComposition& level);

  void OnEnable() override;
};

}  // namespace Game
