#include "engine/platform/sdl/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <strings.h>

#include <SDL.h>

#include "engine/core/app_signals.h"
#include "engine/core/screen.h"
#include "engine/platform/display.h"
#include "engine/platform/quiet_stderr.h"
#include "engine/platform/sdl/sdl_display.h"
#include "engine/platform/sdl/sdl_pointer_source.h"
#include "engine/platform/sdl/window_surface_size.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

SDL_Window* AsSdl(void* window) { return static_cast<SDL_Window*>(window); }

// Adaptive vsync first (a late frame tears instead of waiting a whole
// refresh), then plain vsync, then none: drivers refuse what they lack.
SwapMode ChooseSwapMode(bool vsync) {
  if (vsync) {
    if (SDL_GL_SetSwapInterval(-1) == 0) return SwapMode::AdaptiveVsync;
    if (SDL_GL_SetSwapInterval(1) == 0) return SwapMode::Vsync;
  }
  SDL_GL_SetSwapInterval(0);
  return SwapMode::Immediate;
}

// SDL falls back on drivers that show nothing when there is no display; those
// only count when asked for by name.
bool ShowsNothing(const char* driver) {
  return driver &&
         (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "evdev") == 0);
}

bool AskedFor(const char* driver) {
  // The environment variable, or else the hint of the same name.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked && driver && strcasecmp(asked, driver) == 0;
}

// A window opened smaller than the minimum keeps its size as the minimum.
int MinimumOf(int minimum, int opened) { return std::max(1, std::min(minimum, opened)); }

// Pixels per screen point the system leaves to the program: where windows are
// sized in pixels (X11), a 192 dpi display needs twice the pixels for the same
// apparent size. Steps of a quarter, never below 1.
float UnscaledDensity(int displayIndex) {
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(displayIndex, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.0f)) return 1.0f;
  constexpr float kOrdinaryDpi = 96.0f;
  return std::max(1.0f, std::round(ddpi / kOrdinaryDpi * 4.0f) / 4.0f);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  int initialised = 0;
  {
    QuietStderr quiet;
    initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (initialised != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver) && !AskedFor(driver)) {
    error = std::string("SDL found only its \"") + driver + "\" video driver, which shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The renderer draws frames straight into the window when nothing reads them back, with the
  // depth and stencil its own frame buffer has (outlines mask with the stencil).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depthAndStencil ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, options.depthAndStencil ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!sdlWindow) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    error = SDL_GetError();
    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdlWindow;
  window->context_ = context;
  window->swapMode_ = ChooseSwapMode(options.vsync);
  if (options.icon) window->SetIcon(*options.icon);
  SDL_SetWindowMinimumSize(sdlWindow, MinimumOf(options.minWidth, options.width),
                           MinimumOf(options.minHeight, options.height));
  window->ScaleForDensity(options);
  window->UpdateScreenSize();
  return window;
}

Window::~Window() {
  pointer_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(AsSdl(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& forward) {
  bool keepRunning = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (pointer_) pointer_->Push(event);
    if (forward) forward(event);
    if (event.type == SDL_QUIT) keepRunning = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
    if (signals_) {
      if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
        signals_->Back();
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        signals_->focusLost.Raise();
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        signals_->focusGained.Raise();
    }
  }
  CheckFullscreen();
  // Read every frame rather than on resize events alone: a change of
  // display density moves the drawable size without resizing the window.
  UpdateScreenSize();
  return keepRunning;
}

void Window::signals(AppSignals* signals) {
  signals_ = signals;
  fullscreenRequests_.Reset();
  // The same path as F11: on the web SDL passes it to the canvas's
  // fullscreen request, which the browser grants at the next touch or key.
  if (signals_) fullscreenRequests_ = signals_->fullscreenToggleRequested.Subscribe([this] { ToggleFullscreen(); });
}

PointerSource& Window::pointer() {
  if (!pointer_) pointer_ = std::make_unique<SdlPointerSource>(AsSdl(window_));
  return *pointer_;
}

std::unique_ptr<Display> Window::MakeDisplay() const {
  return std::make_unique<Display>(SdlRefreshRateSource(AsSdl(window_)));
}

void Window::Present() { SDL_GL_SwapWindow(AsSdl(window_)); }

bool Window::TakeExposed() { return std::exchange(exposed_, false); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(AsSdl(window_), static_cast<SDL_GLContext>(context_)); }

std::string Window::title() const { return SDL_GetWindowTitle(AsSdl(window_)); }

void Window::title(const std::string& text) { SDL_SetWindowTitle(AsSdl(window_), text.c_str()); }

bool Window::SetIcon(const Texture& icon) {
  const auto pixels = icon.pixels();
  const int w = icon.width();
  const int h = icon.height();
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // Textures keep the bottom row first, surfaces the top row.
  const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(Rgba8);
  auto* dest = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < h; ++y) {
    const Rgba8* source = pixels.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w);
    std::memcpy(dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch), source, rowBytes);
  }
  SDL_SetWindowIcon(AsSdl(window_), surface);
  SDL_FreeSurface(surface);
  // The window keeps its own copy; a picture that can be decoded again need not stay decoded.
  icon.ReleaseCpuCopy();
  return true;
}

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(AsSdl(window_), &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(AsSdl(window_), nullptr, &h);
  return h;
}

void Window::Resize(int width, int height) {
  if (fullscreen()) return;
  SDL_SetWindowSize(AsSdl(window_), std::max(width, 1), std::max(height, 1));
  UpdateScreenSize();
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(AsSdl(window_), &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(AsSdl(window_), &w, &h);
  return h;
}

float Window::pixelDensity() const {
  const int points = width();
  return points > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(points) : 1.0f;
}

bool Window::resizable() const { return (SDL_GetWindowFlags(AsSdl(window_)) & SDL_WINDOW_RESIZABLE) != 0; }

bool Window::fullscreen() const {
  return coversDisplay_ || (SDL_GetWindowFlags(AsSdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::fullscreen(bool on) {
  SDL_Window* w = AsSdl(window_);
  if (coversDisplay_) {
    if (!on) CoverDisplay(false);
    UpdateScreenSize();
    return;
  }
  if (on == fullscreen()) return;
  if (on) {
    SDL_GetWindowPosition(w, &windowedX_, &windowedY_);
    SDL_GetWindowSize(w, &windowedW_, &windowedH_);
  }
  SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A window manager answers in its own time; half a second is plenty.
  fullscreenCheckAt_ = std::max<std::uint32_t>(SDL_GetTicks() + 500, 1);
  UpdateScreenSize();
}

void Window::CheckFullscreen() {
  if (fullscreenCheckAt_ == 0 || SDL_GetTicks() < fullscreenCheckAt_) return;
  fullscreenCheckAt_ = 0;
  MakeCurrent();
  const auto surface = CurrentGlSurfaceSize();
  if (!surface || (surface->x == drawableWidth() && surface->y == drawableHeight())) return;
  // SDL believes in a size the window never took.
  if (fullscreen()) {
    SDL_SetWindowFullscreen(AsSdl(window_), 0);
    CoverDisplay(true);
  } else if (windowedW_ > 0 && windowedH_ > 0) {
    SDL_SetWindowSize(AsSdl(window_), windowedW_, windowedH_);
  }
}

void Window::CoverDisplay(bool on) {
  SDL_Window* w = AsSdl(window_);
  coversDisplay_ = on;
  if (on) {
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(w);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
      coversDisplay_ = false;
      return;
    }
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
    SDL_SetWindowSize(w, bounds.w, bounds.h);
  } else {
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_SetWindowSize(w, std::max(windowedW_, 1), std::max(windowedH_, 1));
    SDL_SetWindowPosition(w, windowedX_, windowedY_);
  }
  UpdateScreenSize();
}

void Window::ScaleForDensity(const WindowOptions& options) {
  // Only where the system left the scaling to us: its own scaling already
  // gives more drawable pixels than points.
  if (fullscreen() || drawableWidth() != width()) return;
  const int display = SDL_GetWindowDisplayIndex(AsSdl(window_));
  const float density = UnscaledDensity(display < 0 ? 0 : display);
  if (density <= 1.0f) return;
  int w = static_cast<int>(std::lround(static_cast<float>(std::max(options.width, 1)) * density));
  int h = static_cast<int>(std::lround(static_cast<float>(std::max(options.height, 1)) * density));
  // Never beyond the usable part of the display, keeping the asked shape.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(w),
                                static_cast<float>(usable.h) / static_cast<float>(h)});
    w = static_cast<int>(static_cast<float>(w) * fit);
    h = static_cast<int>(static_cast<float>(h) * fit);
  }
  SDL_SetWindowMinimumSize(
      AsSdl(window_), static_cast<int>(static_cast<float>(MinimumOf(options.minWidth, options.width)) * density),
      static_cast<int>(static_cast<float>(MinimumOf(options.minHeight, options.height)) * density));
  SDL_SetWindowSize(AsSdl(window_), w, h);
  SDL_SetWindowPosition(AsSdl(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  openedDensity_ = density;
}

void Window::UpdateScreenSize() {
  Screen::SetPixelDensity(pixelDensity() * openedDensity_);
  // In fullscreen SDL's size may be one the surface never took (see
  // fullscreen()); what GL draws into is the truth the view must fill.
  if (fullscreen()) {
    MakeCurrent();
    if (const auto surface = CurrentGlSurfaceSize()) {
      Screen::SetSize(surface->x, surface->y);
      return;
    }
  }
  Screen::SetSize(drawableWidth(), drawableHeight());
}

}  // namespace engine
