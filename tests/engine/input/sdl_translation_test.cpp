/*
 * Checks how SDL events become the engine's pointer events. Small builders make SDL events and
 * expected results, and a table pairs each input sequence with one optional result per event,
 * empty where the event must be dropped. Each sequence runs in order through the translation
 * function with one touch tracker, because what a finger event means depends on those before it. A
 * last test covers the source that queues translated events until they are collected.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdl/sdl_pointer_source.h"

namespace {

using engine::PointerActionType;
using engine::PointerDevice;
using engine::RawPointerEvent;

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  // SDL_Event is a union whose members all begin with the type, so the type says which member may
  // be read; each builder sets both to match.
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Positions are fractions of the window, as SDL reports touches, not pixels. A finger is
// identified by touch device and finger id together, so the device can be varied too.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The wheel is not given and keeps its default, which the table still compares for events of every
// type.
RawPointerEvent Raw(PointerActionType type, float x, float y, PointerDevice device, int button = 0) {
  return {type, {x, y}, device, button};
}

struct Case {
  std::string name;
  std::vector<SDL_Event> events;
  // One expectation per event, in order: what each one becomes.
  std::vector<std::optional<RawPointerEvent>> expected;
  // Window size, then drawable size. Equal sizes give a scale of 1, so cases that leave this out
  // expect coordinates unchanged.
  engine::SdlPointerGeometry geometry{{800.0f, 600.0f}, {800.0f, 600.0f}};
};

SDL_Event WheelTurn(int x, int y, float turn, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = which;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  e.wheel.preciseY = turn;
  // The whole-number field loses the fraction: a turn of 1.5 gives 1 here. Expecting 1.5 in the
  // table therefore proves that preciseY is the field being read.
  e.wheel.y = static_cast<Sint32>(turn);
  e.wheel.direction = direction;
  return e;
}

RawPointerEvent WheelRaw(float x, float y, float turn) {
  RawPointerEvent out;
  out.type = PointerActionType::Wheel;
  out.windowPosition = {x, y};
  out.device = PointerDevice::Mouse;
  out.wheel = {0.0f, turn};
  return out;
}

const auto kMouse = PointerDevice::Mouse;
const auto kTouch = PointerDevice::Touch;

// Order inside a case matters. Once the first finger lifts, a second one that is still down stays
// ignored until it lifts and goes down again; otherwise a leftover finger would produce moves or a
// release with no press before them.
TEST(SdlPointerTranslation, Table) {
  using enum PointerActionType;
  // Fingers scale straight to drawable pixels: 0.25 of 800 is 200, and on the 1600 by 1200
  // drawable 0.5, 0.5 gives 800, 600. Mouse positions are multiplied by drawable over window size,
  // so 100, 50 becomes 200, 100 there. The wheel's position is scaled the same way but its turn is
  // not, and a flipped direction only changes the sign, 1 to -1.
  const std::vector<Case> cases = {
      {"mouse motion, press and release keep window pixels and the button",
       {MouseMotion(10, 20), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 11, 21),
        MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 12, 22)},
       {Raw(Move, 10, 20, kMouse), Raw(Press, 11, 21, kMouse, 1), Raw(Release, 12, 22, kMouse, 3)}},
      {"mouse copies of touches are dropped",
       {MouseMotion(10, 20, SDL_TOUCH_MOUSEID), MouseButton(SDL_MOUSEBUTTONDOWN, 1, 10, 20, SDL_TOUCH_MOUSEID),
        MouseButton(SDL_MOUSEBUTTONUP, 1, 10, 20, SDL_TOUCH_MOUSEID)},
       {std::nullopt, std::nullopt, std::nullopt}},
      {"touch copies of the mouse are dropped",
       {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
        Finger(SDL_FINGERUP, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
       {std::nullopt, std::nullopt}},
      {"a finger is scaled from 0..1 to window pixels",
       {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), Finger(SDL_FINGERMOTION, 1, 0.5f, 0.75f),
        Finger(SDL_FINGERUP, 1, 1.0f, 0.0f)},
       {Raw(Press, 200, 300, kTouch), Raw(Move, 400, 450, kTouch), Raw(Release, 800, 0, kTouch)}},
      {"a second finger is ignored while the first is down, and after the first lifts",
       {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
        Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 1, 0.25f, 0.25f),
        Finger(SDL_FINGERUP, 1, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 2, 0.3f, 0.3f),
        Finger(SDL_FINGERUP, 2, 0.3f, 0.3f), Finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f)},
       {Raw(Press, 400, 300, kTouch), std::nullopt, std::nullopt, Raw(Move, 200, 150, kTouch),
        Raw(Release, 200, 150, kTouch), std::nullopt, std::nullopt, Raw(Press, 400, 150, kTouch)}},
      {"the same finger id on another touch device is another finger",
       {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 7), Finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 8),
        Finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 7)},
       {Raw(Press, 400, 300, kTouch), std::nullopt, Raw(Release, 400, 300, kTouch)}},
      {"motion or lift of a finger that never went down is ignored",
       {Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
       {std::nullopt, std::nullopt}},
      {"on a high-density display window coordinates become drawable pixels",
       {MouseMotion(100, 50), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)},
       {Raw(Move, 200, 100, kMouse), Raw(Press, 800, 600, kTouch)},
       {{800.0f, 600.0f}, {1600.0f, 1200.0f}}},
      {"the wheel turns where the mouse is, flipped back on a natural-scrolling system",
       {WheelTurn(100, 50, 1.5f), WheelTurn(100, 50, 1.0f, SDL_MOUSEWHEEL_FLIPPED),
        WheelTurn(1, 2, 1.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)},
       {WheelRaw(200, 100, 1.5f), WheelRaw(200, 100, -1.0f), std::nullopt},
       {{800.0f, 600.0f}, {1600.0f, 1200.0f}}},
      {"other events are not pointer events",
       {[] {
         // Built in a lambda called on the spot, since the table entry needs an expression and no
         // builder covers key events.
         SDL_Event e{};
         e.type = SDL_KEYDOWN;
         return e;
       }()},
       {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop indexes both lists with the same i, so a case with a missing expectation must stop
    // here.
    ASSERT_EQ(c.events.size(), c.expected.size());
    // New for each case but shared by its events: the high-density case ends with a finger still
    // down, which must not carry over into another case.
    engine::SdlTouchTracker touch;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      SCOPED_TRACE("event " + std::to_string(i));
      const auto got = engine::TranslateSdlPointerEvent(c.events[i], c.geometry, touch);
      // Fatal on purpose: past this point a result implies an expectation, so reading through
      // expected[i] below is valid.
      ASSERT_EQ(got.has_value(), c.expected[i].has_value());
      if (got) {
        EXPECT_EQ(got->type, c.expected[i]->type);
        EXPECT_EQ(got->device, c.expected[i]->device);
        EXPECT_EQ(got->button, c.expected[i]->button);
        // Scaling is float arithmetic, so positions are compared within a few rounding steps
        // rather than bit for bit.
        EXPECT_FLOAT_EQ(got->windowPosition.x, c.expected[i]->windowPosition.x);
        EXPECT_FLOAT_EQ(got->windowPosition.y, c.expected[i]->windowPosition.y);
        EXPECT_FLOAT_EQ(got->wheel.y, c.expected[i]->wheel.y);
      }
    }
  }
}

TEST(SdlPointerSource, QueuesTranslatedEventsUntilCollected) {
  using enum PointerActionType;
  engine::SdlPointerSource source;
  EXPECT_TRUE(source.Push(MouseMotion(1, 2)));
  // Push tells whether the event was taken. This mouse copy of a touch is refused and leaves no
  // gap or empty entry in the queue, as the count of 2 below confirms.
  EXPECT_FALSE(source.Push(MouseMotion(3, 4, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(source.Push(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 5, 6)));
  std::vector<RawPointerEvent> out;
  source.Collect(0.0, out);
  // Must be fatal, because the next lines index the first two entries.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, Move);
  EXPECT_EQ(out[1].type, Press);
  // Emptied first, so that anything found after the second Collect could only be an event the
  // source had failed to remove from its queue.
  out.clear();
  source.Collect(1.0, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
