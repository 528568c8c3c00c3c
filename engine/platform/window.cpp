/*
 * Opens an SDL window with an OpenGL ES 3.0 context, pumps its events and keeps the engine's
 * Screen size in step with it. Open makes the video subsystem, the window and the context in that
 * order, and the destructor releases them in reverse. The drawable size in pixels, not the window
 * size, goes to Screen through UpdateScreenSize, which runs after opening, on every event pump, on
 * Resize and on a fullscreen change. The void pointers in the class are cast back to SDL types
 * here, so the header needs no SDL include.
 */
#include "engine/platform/window.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "engine/core/screen.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

SDL_Window* AsSdl(void* window) { return static_cast<SDL_Window*>(window); }

// Adaptive vsync first (a late frame tears instead of waiting a whole
// refresh), then plain vsync, then none: drivers refuse what they lack.
SwapMode ChooseSwapMode(bool vsync) {
  if (vsync) {
    // SDL returns 0 when the driver accepts an interval, so a refusal falls through to the next
    // choice.
    if (SDL_GL_SetSwapInterval(-1) == 0) return SwapMode::AdaptiveVsync;
    if (SDL_GL_SetSwapInterval(1) == 0) return SwapMode::Vsync;
  }
  SDL_GL_SetSwapInterval(0);
  return SwapMode::Immediate;
}

}  // namespace

// On each failure path the error text is read before any cleanup call, which could replace it, and
// whatever was already made is undone by hand. The Window object is built only once both SDL
// handles exist, so its destructor does not run for a half-made window.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Attributes are global to SDL and read when the window and context are created, so they must be
  // reset and set before both calls.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Sizes below 1 are raised to 1, so a zero or negative option still asks for a window with an
  // area.
  SDL_Window* sdlWindow =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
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
  // The swap interval belongs to the current context. SDL_GL_CreateContext has just made this one
  // current, so this must come after it.
  window->swapMode_ = ChooseSwapMode(options.vsync);
  if (options.icon) window->SetIcon(*options.icon);
  window->UpdateScreenSize();
  return window;
}

// The context goes before the window it was made for. SDL counts subsystem starts, so the last
// call balances the one in Open.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(AsSdl(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& forward) {
  bool keepRunning = true;
  SDL_Event event;
  // A quit request does not end the loop: the rest of the queue is still read and forwarded before
  // false is returned.
  while (SDL_PollEvent(&event)) {
    if (forward) forward(event);
    if (event.type == SDL_QUIT) keepRunning = false;
    // A held key sends repeated key-down events. Taking only the first keeps a long press from
    // switching back and forth.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11)
      ToggleFullscreen();
  }
  // Read every frame rather than on resize events alone: a change of
  // display density moves the drawable size without resizing the window.
  UpdateScreenSize();
  return keepRunning;
}

void Window::Present() { SDL_GL_SwapWindow(AsSdl(window_)); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(AsSdl(window_), static_cast<SDL_GLContext>(context_)); }

std::string Window::title() const { return SDL_GetWindowTitle(AsSdl(window_)); }

void Window::title(const std::string& text) { SDL_SetWindowTitle(AsSdl(window_), text.c_str()); }

bool Window::SetIcon(const Texture& icon) {
  const auto pixels = icon.GetPixels();
  const int w = icon.width();
  const int h = icon.height();
  // The row copies below read w * h pixels, so an empty icon or a pixel count that does not match
  // is refused here.
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // Textures keep the bottom row first, surfaces the top row.
  const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(Rgba8);
  auto* dest = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < h; ++y) {
    // With h = 4, surface row 0 takes texture row 3 and surface row 3 takes texture row 0.
    const Rgba8* source = pixels.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w);
    // Rows are copied one by one because the surface's pitch may be larger than rowBytes.
    std::memcpy(dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch), source, rowBytes);
  }
  SDL_SetWindowIcon(AsSdl(window_), surface);
  // SDL keeps its own copy of the icon, so the surface can be freed at once.
  SDL_FreeSurface(surface);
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
  // A fullscreen window keeps the display's size, so the request is dropped, not remembered for
  // later.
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

// Drawable pixels per window point: 2560 pixels across 1280 points give 2.0. A width of 0 gives
// 1.0 instead of a division by zero.
float Window::pixelDensity() const {
  const int points = width();
  return points > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(points) : 1.0f;
}

bool Window::resizable() const { return (SDL_GetWindowFlags(AsSdl(window_)) & SDL_WINDOW_RESIZABLE) != 0; }

bool Window::fullscreen() const {
  // The desktop flag includes the bit of plain fullscreen, so either kind counts as fullscreen.
  return (SDL_GetWindowFlags(AsSdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::fullscreen(bool on) {
  SDL_SetWindowFullscreen(AsSdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateScreenSize();
}

void Window::UpdateScreenSize() { Screen::SetSize(drawableWidth(), drawableHeight()); }

}  // namespace engine
