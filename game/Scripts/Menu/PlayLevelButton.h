#pragma once
// A menu control that starts one level of the level set.

#include "engine/core/component.h"

namespace Menu {

class PlayLevelButton : public engine::Component {
public:
  // 0-based position in the level set.
  int levelIndex = 0;

  template <class V>
  void Fields(V& v) {
    v("levelIndex", levelIndex);
  }
  template <class V>
  void Methods(V& v) {
    v("Play", &PlayLevelButton::Play);
  }

  void Play();
};

}  // namespace Menu
