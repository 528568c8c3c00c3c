/*
 * Turns pointer actions into named messages on the component's scene object. Receive drops what
 * Binds refuses, lets SendPosition go first when the pointer has moved, then sends the press or
 * release. The destructor takes the component out of the static list that OnCreate put it in.
 */
#include "engine/input/pointer_input.h"

#include <algorithm>

namespace engine {

std::vector<PointerInput*> PointerInput::inputs_;
const std::vector<PointerInput*>& PointerInput::Inputs = PointerInput::inputs_;

PointerInput::~PointerInput() { std::erase(inputs_, this); }

bool PointerInput::Binds(const PointerAction& action) const {
  switch (action.device) {
    case PointerDevice::Script: return true;
    case PointerDevice::Touch: return useTouch;
    case PointerDevice::Mouse:
      if (!useMouse) return false;
      return action.type == PointerActionType::Move || action.button == mouseButton;
  }
  return false;
}

void PointerInput::Receive(const PointerAction& action) {
  // The wheel scrolls lists; it neither moves nor presses the pointer.
  if (action.type == PointerActionType::Wheel || !Binds(action)) return;
  if (action.type == PointerActionType::Move) {
    SendPosition(action.position);
    return;
  }
  // An empty lastPosition_ differs from every position, so the first press after activation sends
  // one too.
  if (lastPosition_ != action.position) SendPosition(action.position);
  // A position handler may have disabled or destroyed this component.
  if (!running()) return;
  const bool press = action.type == PointerActionType::Press;
  const std::string& name = press ? pressMessage : releaseMessage;
  if (!name.empty()) object().Send(name, MessageValue{press ? 1.0f : 0.0f});
}

void PointerInput::SendPosition(Vec2 position) {
  // Set before sending, since a handler may disable the component and OnDeactivated then clears
  // this.
  lastPosition_ = position;
  if (!positionMessage.empty()) object().Send(positionMessage, MessageValue{position});
}

}  // namespace engine
