#pragma once
// Marks a tutorial page with the enemy kinds it introduces. It does nothing
// in play; content checks read it to make sure that every kind a level
// brings has been shown on a page by the level it first appears in.

#include <vector>

#include "engine/core/component.h"
#include "game/level/EnemyStats.h"

class TutorialPage : public engine::Component {
public:
  std::vector<const EnemyStats*> introduces;

  template <class V>
  void Fields(V& v) {
    v("introduces", introduces);
  }
};
