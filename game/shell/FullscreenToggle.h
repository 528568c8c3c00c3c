#pragma once
// A fullscreen button (the pause menu's): Toggle asks the window to go in or
// out of fullscreen, as F11 does on a keyboard. A phone's browser has no F11,
// so this is its only way to fullscreen.

#include "engine/core/component.h"

namespace Global {

class FullscreenToggle : public engine::Component {
public:
  template <class V>
  void Fields(V&) {}
  template <class V>
  void Methods(V& v) {
    v("Toggle", &FullscreenToggle::Toggle);
  }

  void Toggle();
};

}  // namespace Global
