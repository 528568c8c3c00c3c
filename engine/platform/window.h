#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context. Without a display
// (and without SDL's offscreen driver) opening it fails with a reason.

#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace engine {

struct WindowOptions {
  std::string title = "Slicefield";
  int width = 1280;
  int height = 720;
  bool vsync = true;
};

class Window {
public:
  // Returns nullptr and sets `error` when no window can be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles window events and hands every event to `forward` (input);
  // false once the user asked to quit.
  bool PumpEvents(const std::function<void(const SDL_Event&)>& forward = {});
  void Present();
  int drawableWidth() const;
  int drawableHeight() const;
  // The SDL window, for backends that need it.
  void* nativeHandle() const { return window_; }

private:
  Window() = default;
  void* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
