/*
 * Subscribes to the input system's pointer actions and translates them into PointerRouter calls.
 */
#include "engine/ui/pointer_input_bridge.h"

#include "engine/input/pointer_input_system.h"
#include "engine/ui/pointer_router.h"

namespace engine {

PointerInputBridge::PointerInputBridge(PointerInputSystem& input, PointerRouter& ui)
    : input_(input),
      ui_(ui),
      actions_(input_.actions().Subscribe([this](const PointerAction& action) { Route(action); })) {}

void PointerInputBridge::Route(const PointerAction& action) {
  const bool pressesWidgets = action.device != PointerDevice::Mouse || action.button <= 1;
  switch (action.type) {
    case PointerActionType::Move: ui_.HandlePointer(PointerKind::Move, action.position); break;
    case PointerActionType::Press:
      if (pressesWidgets) ui_.HandlePointer(PointerKind::Press, action.position);
      break;
    case PointerActionType::Release:
      // Filtered like the press; otherwise an ignored mouse button coming up would end a press
      // that another button still holds.
      if (!pressesWidgets) break;
      ui_.HandlePointer(PointerKind::Release, action.position);
      // Leave follows Release, because a Leave on its own would end the held press without a
      // click.
      if (action.device == PointerDevice::Touch) ui_.HandlePointer(PointerKind::Leave, action.position);
      break;
    case PointerActionType::Wheel: ui_.HandleScroll(action.position, action.wheel); break;
  }
}

}  // namespace engine
