#pragma once
// Takes the presses and clicks on its object and does nothing with them, so
// they stop there: a panel that sits inside a button (as a child of it) keeps
// a tap on its own background from pressing the button again.

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class ClickCatcher : public Component, public ClickHandler {
public:
  template <class V>
  void Fields(V&) {}
};

}  // namespace engine
