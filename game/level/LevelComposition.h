#pragma once
// One playable level. A level is identified by its position in the LevelSet,
// not by levelIndex, which is only a designer's note.

#include <vector>

namespace engine {
class Template;
}  // namespace engine

struct LevelComposition {
  int levelIndex = 0;
  // Seconds the level lasts.
  float TimeBeforeEnd = 30.0f;
  // Spawners pick one uniformly per spawn; an empty list spawns nothing.
  std::vector<const engine::Template*> EnemiesPrefabs;
  // Thresholds compared as score >= threshold, highest star first.
  int scoreForStar1 = 100;
  int scoreForStar2 = 200;
  int scoreForStar3 = 300;
  // Tutorial page shown before play; 0 starts at once.
  int displayTuto = 0;

  template <class V>
  void Fields(V& v) {
    v("levelIndex", levelIndex);
    v("TimeBeforeEnd", TimeBeforeEnd);
    v("EnemiesPrefabs", EnemiesPrefabs);
    v("scoreForStar1", scoreForStar1);
    v("scoreForStar2", scoreForStar2);
    v("scoreForStar3", scoreForStar3);
    v("displayTuto", displayTuto);
  }
};
