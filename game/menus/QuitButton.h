#pragma once
// The menu's Quit control: ends the program when pressed. Phones leave a game
// their own way, so on a mobile platform the control hides itself.

#include "engine/core/component.h"

namespace Menu {

class QuitButton : public engine::Component {
public:
  template <class V>
  void Fields(V&) {}
  template <class V>
  void Methods(V& v) {
    v("Quit", &QuitButton::Quit);
  }

  void OnCreate() override;

  void Quit();
};

}  // namespace Menu
