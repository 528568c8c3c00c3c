#pragma once
// Routes the input layer's pointer actions to the UI, so widgets and the
// game's pointer-input components hear the same pointer. Mouse buttons other
// than the left one do not press widgets; a lifted finger also leaves.

#include "engine/core/world.h"

namespace engine {

class PointerRouter;
class PointerInputSystem;
struct PointerAction;

class PointerInputBridge {
public:
  PointerInputBridge(PointerInputSystem& input, PointerRouter& ui);
  PointerInputBridge(const PointerInputBridge&) = delete;
  PointerInputBridge& operator=(const PointerInputBridge&) = delete;

  void Route(const PointerAction& action);

private:
  PointerInputSystem& input_;
  PointerRouter& ui_;
  Subscription actions_;
};

}  // namespace engine
