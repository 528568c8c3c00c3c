#pragma once
// The pointer as the input layer sees it: one pointer (the mouse, or the first
// finger on a touch screen) that moves, goes down and comes up.
//
// Sources report raw events in window pixels with the origin at the top-left,
// the way windowing systems and input files give them. The input system turns
// each into a PointerAction in screen pixels with the origin at the
// bottom-left, the convention of cameras and UI.

#include <optional>
#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {

// Wheel: a turn of the mouse wheel with the pointer where it is.
enum class PointerActionType { Move, Press, Release, Wheel };

// "move", "press", "release" or "wheel": the names used in input files.
std::string_view PointerActionTypeName(PointerActionType type);
std::optional<PointerActionType> ParsePointerActionType(std::string_view name);

// Where an event came from. Bindings choose between Mouse and Touch; Script
// (input files, tests, the autoplayer) stands for the pointer itself and is
// accepted by every binding.
enum class PointerDevice { Script, Mouse, Touch };

// "script", "mouse" or "touch".
std::string_view PointerDeviceName(PointerDevice device);
std::optional<PointerDevice> ParsePointerDevice(std::string_view name);

struct RawPointerEvent {
  PointerActionType type = PointerActionType::Move;
  // Window pixels, origin top-left.
  Vec2 windowPosition{0.0f};
  PointerDevice device = PointerDevice::Script;
  // The mouse button of a mouse press or release (1 left, 2 middle, 3 right);
  // 0 for moves, touches and scripted events.
  int button = 0;
  // A wheel's turn in notches, y above 0 away from the user; zero for every
  // other kind of event.
  Vec2 wheel{0.0f};

  bool operator==(const RawPointerEvent&) const = default;
};

// A raw event at a moment: seconds of unscaled time since the world started.
struct TimedPointerEvent {
  double time = 0.0;
  RawPointerEvent event;

  bool operator==(const TimedPointerEvent&) const = default;
};

struct PointerAction {
  PointerActionType type = PointerActionType::Move;
  // Screen pixels, origin bottom-left.
  Vec2 position{0.0f};
  PointerDevice device = PointerDevice::Script;
  int button = 0;
  Vec2 wheel{0.0f};
  // Unscaled time of the frame that delivers it.
  double time = 0.0;

  bool operator==(const PointerAction&) const = default;
};

// Flips y against a screen `screenHeight` pixels high.
PointerAction ToPointerAction(const RawPointerEvent& event, double time, int screenHeight);

}  // namespace engine

ENGINE_ENUM_NAME_TABLE(engine::PointerActionType, {Move, "move"}, {Press, "press"}, {Release, "release"},
                       {Wheel, "wheel"});
ENGINE_ENUM_NAME_TABLE(engine::PointerDevice, {Script, "script"}, {Mouse, "mouse"}, {Touch, "touch"});
