/*
 * Converts pointer enums to and from their input-file names through the header's tables, and turns
 * raw window events into actions in screen coordinates.
 */
#include "engine/input/pointer_action.h"

namespace engine {

std::string_view PointerActionTypeName(PointerActionType type) { return EnumName(type); }

std::optional<PointerActionType> ParsePointerActionType(std::string_view name) {
  return EnumFromName<PointerActionType>(name);
}

std::string_view PointerDeviceName(PointerDevice device) { return EnumName(device); }

std::optional<PointerDevice> ParsePointerDevice(std::string_view name) { return EnumFromName<PointerDevice>(name); }

PointerAction ToPointerAction(const RawPointerEvent& event, double time, int screenHeight) {
  PointerAction action;
  action.type = event.type;
  // Only y changes: on a screen 600 pixels high, window y 10 becomes 590. The wheel's y is copied
  // unflipped.
  action.position = {event.windowPosition.x, static_cast<float>(screenHeight) - event.windowPosition.y};
  action.device = event.device;
  action.button = event.button;
  action.wheel = event.wheel;
  action.time = time;
  return action;
}

}  // namespace engine
