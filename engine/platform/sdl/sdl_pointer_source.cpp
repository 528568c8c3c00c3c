/*
 * Turns SDL mouse, wheel and finger events into one stream of pointer events in drawable pixels.
 * Push translates an event with the geometry of that moment and queues the result; Collect hands
 * the queue over in arrival order and empties it. The touch tracker carries the chosen finger from
 * one event to the next, so events must be pushed in the order SDL gave them.
 */
#include "engine/platform/sdl/sdl_pointer_source.h"

#include <SDL.h>

#include "engine/core/screen.h"

namespace engine {

namespace {

RawPointerEvent Make(PointerActionType type, Vec2 position, PointerDevice device, int button) {
  RawPointerEvent out;
  out.type = type;
  out.windowPosition = position;
  out.device = device;
  out.button = button;
  return out;
}

Vec2 MousePixels(int x, int y, const SdlPointerGeometry& g) {
  // An 800-wide window with a 1600-pixel drawable gives sx = 2, so x = 100 becomes 200. A window
  // size of zero gives a scale of 1 instead of a division by zero.
  const float sx = g.windowSize.x > 0.0f ? g.pixelSize.x / g.windowSize.x : 1.0f;
  const float sy = g.windowSize.y > 0.0f ? g.pixelSize.y / g.windowSize.y : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

std::optional<RawPointerEvent> TranslateFinger(const SDL_TouchFingerEvent& f, const SdlPointerGeometry& g,
                                               SdlTouchTracker& touch) {
  if (f.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
  const Vec2 position{f.x * g.pixelSize.x, f.y * g.pixelSize.y};
  // Both ids are compared, so a finger with the same id on another touch device is not taken for
  // the pointer.
  const bool isPointer = touch.tracking && touch.touchId == f.touchId && touch.fingerId == f.fingerId;
  switch (f.type) {
    case SDL_FINGERDOWN:
      // A second finger is ignored, and does not take over when the first lifts: its moves fail
      // isPointer until it touches anew.
      if (touch.tracking) return std::nullopt;
      touch = {true, f.touchId, f.fingerId};
      return Make(PointerActionType::Press, position, PointerDevice::Touch, 0);
    case SDL_FINGERMOTION:
      if (!isPointer) return std::nullopt;
      return Make(PointerActionType::Move, position, PointerDevice::Touch, 0);
    case SDL_FINGERUP:
      if (!isPointer) return std::nullopt;
      // Forgets the finger, so that the next one to touch can become the pointer.
      touch = {};
      return Make(PointerActionType::Release, position, PointerDevice::Touch, 0);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<RawPointerEvent> TranslateSdlPointerEvent(const SDL_Event& event, const SdlPointerGeometry& geometry,
                                                        SdlTouchTracker& touch) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return Make(PointerActionType::Move, MousePixels(event.motion.x, event.motion.y, geometry), PointerDevice::Mouse,
                  0);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return Make(event.type == SDL_MOUSEBUTTONDOWN ? PointerActionType::Press : PointerActionType::Release,
                  MousePixels(event.button.x, event.button.y, geometry), PointerDevice::Mouse, event.button.button);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return TranslateFinger(event.tfinger, geometry, touch);
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // A "natural scrolling" system reports the wheel flipped.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      RawPointerEvent out =
          Make(PointerActionType::Wheel, MousePixels(event.wheel.mouseX, event.wheel.mouseY, geometry),
               PointerDevice::Mouse, 0);
      // The precise values keep the fractions of a step that the whole-number wheel fields drop.
      out.wheel = {flip * event.wheel.preciseX, flip * event.wheel.preciseY};
      return out;
    }
    default: return std::nullopt;
  }
}

bool SdlPointerSource::Push(const SDL_Event& event) {
  auto translated = TranslateSdlPointerEvent(event, Geometry(), touch_);
  if (!translated) return false;
  queue_.push_back(*translated);
  return true;
}

void SdlPointerSource::Collect(double, std::vector<RawPointerEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

SdlPointerGeometry SdlPointerSource::Geometry() const {
  SdlPointerGeometry g;
  g.pixelSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // Stays equal to pixelSize without a window or when SDL gives no usable size, which makes the
  // mouse scale 1.
  g.windowSize = g.pixelSize;
  if (window_) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) g.windowSize = {static_cast<float>(w), static_cast<float>(h)};
  }
  return g;
}

}  // namespace engine
