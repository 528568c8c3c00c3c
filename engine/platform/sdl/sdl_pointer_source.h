#pragma once
// Pointer events from SDL: the mouse, and the first finger on a touch screen
// as the same single pointer. The SDL headers stay in the .cpp.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/pointer_source.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

// SDL gives mouse positions in window coordinates and finger positions as
// 0..1 of the window; both are turned into pixels of the drawable, which
// differ from window coordinates on high-density displays.
struct SdlPointerGeometry {
  Vec2 windowSize{1.0f};
  Vec2 pixelSize{1.0f};
};

// Which finger is the pointer: the one that touched while no other finger was
// the pointer, until it lifts.
struct SdlTouchTracker {
  bool tracking = false;
  std::int64_t touchId = 0;
  std::int64_t fingerId = 0;
};

// The pointer event an SDL event stands for, if any. Mouse events that SDL
// makes up from touches, and touch events it makes up from the mouse, are
// dropped, so nothing arrives twice. Only `touch` is changed.
std::optional<RawPointerEvent> TranslateSdlPointerEvent(const SDL_Event& event, const SdlPointerGeometry& geometry,
                                                        SdlTouchTracker& touch);

class SdlPointerSource : public PointerSource {
public:
  // Window coordinates are read from `window` when given; pixel sizes are
  // engine::Screen's (the drawable, kept current by the platform layer).
  explicit SdlPointerSource(SDL_Window* window = nullptr) : window_(window) {}

  // Offer every event of the SDL queue; true when it became a pointer event.
  bool Push(const SDL_Event& event);

  void Collect(double unscaledTime, std::vector<RawPointerEvent>& out) override;

private:
  SdlPointerGeometry Geometry() const;

  SDL_Window* window_;
  SdlTouchTracker touch_;
  std::vector<RawPointerEvent> queue_;
};

}  // namespace engine
