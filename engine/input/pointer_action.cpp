#include "engine/input/pointer_action.h"

namespace engine {

std::string_view PointerActionTypeName(PointerActionType type) {
  switch (type) {
    case PointerActionType::Move: return "move";
    case PointerActionType::Press: return "press";
    case PointerActionType::Release: return "release";
  }
  return "move";
}

std::optional<PointerActionType> ParsePointerActionType(std::string_view name) {
  for (PointerActionType type : {PointerActionType::Move, PointerActionType::Press, PointerActionType::Release})
    if (PointerActionTypeName(type) == name) return type;
  return std::nullopt;
}

std::string_view PointerDeviceName(PointerDevice device) {
  switch (device) {
    case PointerDevice::Script: return "script";
    case PointerDevice::Mouse: return "mouse";
    case PointerDevice::Touch: return "touch";
  }
  return "script";
}

std::optional<PointerDevice> ParsePointerDevice(std::string_view name) {
  for (PointerDevice device : {PointerDevice::Script, PointerDevice::Mouse, PointerDevice::Touch})
    if (PointerDeviceName(device) == name) return device;
  return std::nullopt;
}

PointerAction ToPointerAction(const RawPointerEvent& event, double time, int screenHeight) {
  PointerAction action;
  action.type = event.type;
  action.position = {event.windowPosition.x, static_cast<float>(screenHeight) - event.windowPosition.y};
  action.device = event.device;
  action.button = event.button;
  action.time = time;
  return action;
}

}  // namespace engine
