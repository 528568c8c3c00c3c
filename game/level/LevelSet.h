#pragma once
// Every level, first to last. A level's 0-based position here is its index
// everywhere: progress keys, menu buttons, the results panel.

#include <vector>

#include "game/level/LevelComposition.h"

struct LevelSet {
  std::vector<const LevelComposition*> levels;

  template <class V>
  void Fields(V& v) {
    v("levels", levels);
  }
};
