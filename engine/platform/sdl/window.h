#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context. Without a display
// (and without SDL's offscreen driver) opening it fails with a reason.
//
// Offscreen runs (SDL_VIDEODRIVER=offscreen, CI screenshots) need no other
// setting: SDL's offscreen driver asks EGL for a device through
// EGL_EXT_device_enumeration, and Mesa always offers its software device
// (llvmpipe, or swrast) among them, so a machine without a GPU or a display
// still gets a GL ES 3 context on a pbuffer. What it needs at run time is
// libEGL (glvnd) with Mesa's vendor file, Mesa's DRI drivers and libGLESv2.
//
// Sizes: the window's size is in screen points; the drawable size is in
// pixels, larger than the points on a high-DPI display. Screen::width() and
// height() follow the drawable size. Where the system does not scale windows
// itself (X11), a window on a dense display (192 dpi) is opened with as many
// more pixels, so that it shows at the same apparent size. Screen::pixelDensity()
// counts both: the drawable's pixels per point and that opening scale.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/subscription.h"

union SDL_Event;

namespace engine {

class AppSignals;
class Display;
class PointerSource;
class SdlPointerSource;
class Texture;

struct WindowOptions {
  std::string title = "Slicefield";
  // In screen points; values below 1 are taken as 1.
  int width = 1280;
  int height = 720;
  // The smallest size the player can shrink the window to, in screen points
  // (a window opened smaller keeps its opened size as the smallest).
  int minWidth = 320;
  int minHeight = 320;
  bool vsync = true;
  bool resizable = true;
  // Asks for a drawable of the display's full pixel density.
  bool highDpi = true;
  bool fullscreen = false;
  // A 24-bit depth and 8-bit stencil buffer with the window's colour, so
  // that the renderer can draw frames straight into it; without them it
  // draws through a frame buffer of its own.
  bool depthAndStencil = true;
  // Shown by window managers that show one; not kept after Open.
  const Texture* icon = nullptr;
};

// How presenting waits for the display, after the fallbacks Open went through.
enum class SwapMode { Immediate, Vsync, AdaptiveVsync };

class Window {
public:
  // Returns nullptr and sets `error` when no window can be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles window events (F11 toggles fullscreen, a resize updates the
  // screen size, Escape and a loss of focus go to the AppSignals given),
  // gives pointer events to the window's pointer source once asked for, and
  // hands every event to `forward` (tests); false once the user asked to quit.
  bool PumpEvents(const std::function<void(const SDL_Event&)>& forward = {});
  // The mouse and the first finger on this window, as one pointer; made on
  // the first call, and fed by PumpEvents from then on.
  PointerSource& pointer();
  // A display whose refresh rate is that of the screen showing this window;
  // the window must outlive it.
  std::unique_ptr<Display> MakeDisplay() const;
  // Where Escape and focus changes go, and whose fullscreen requests this
  // window answers; null (the default) drops them.
  void signals(AppSignals* signals);
  void Present();
  // True once after the window system said the window's pixels are to be
  // drawn again (it was uncovered or restored), which a renderer that keeps
  // an unchanged picture rather than drawing it again needs to know.
  bool TakeExposed();

  std::string title() const;
  void title(const std::string& text);
  // Returns false (the old icon stays) for a texture without readable pixels.
  bool SetIcon(const Texture& icon);

  // In screen points.
  int width() const;
  int height() const;
  // Resizes the window (points); ignored in fullscreen.
  void Resize(int width, int height);
  // In pixels, what GL draws into.
  int drawableWidth() const;
  int drawableHeight() const;
  // Drawable pixels per screen point (1 on an ordinary display).
  float pixelDensity() const;
  bool resizable() const;

  // Fullscreen covers the display. Where the window system does not follow
  // SDL's request (X11 without a window manager: SDL then reports the
  // display's size while the window keeps its own), the window is made a
  // borderless one the size of the display instead, once the window system
  // has had time to answer.
  bool fullscreen() const;
  void fullscreen(bool on);
  void ToggleFullscreen() { fullscreen(!fullscreen()); }

  SwapMode swapMode() const { return swapMode_; }

  // The SDL window, for backends that need it.
  void* nativeHandle() const { return window_; }
  // Makes this window's GL context the current one (it is after Open).
  void MakeCurrent();

private:
  Window() = default;
  void UpdateScreenSize();
  void ScaleForDensity(const WindowOptions& options);
  // After a change of fullscreen: whether the GL surface took the size SDL
  // reports, and if not, the borderless stand-in.
  void CheckFullscreen();
  void CoverDisplay(bool on);

  void* window_ = nullptr;
  void* context_ = nullptr;
  AppSignals* signals_ = nullptr;
  Subscription fullscreenRequests_;
  std::unique_ptr<SdlPointerSource> pointer_;
  SwapMode swapMode_ = SwapMode::Immediate;
  // SDL ticks at which to check the last change of fullscreen; 0: none due.
  std::uint32_t fullscreenCheckAt_ = 0;
  // The borderless stand-in covers the display; the windowed place to return to.
  bool coversDisplay_ = false;
  bool exposed_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  // The density ScaleForDensity opened the window larger by (1 when the
  // system scales windows itself): part of the screen's pixels per point.
  float openedDensity_ = 1.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SwapMode, Immediate, Vsync, AdaptiveVsync);
