/*
 * Turns SDL's current display mode into a whole-hertz rate, giving up with nullopt at the first
 * step that fails.
 */
#include "engine/platform/sdl/sdl_display.h"

#include <cstdint>

#include <SDL.h>

namespace engine {

std::optional<RefreshRate> ReadSdlRefreshRate(SDL_Window* window) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
  int displayIndex = 0;
  if (window) {
    // Looked up on each call, so a window moved to another display gets that display's rate.
    displayIndex = SDL_GetWindowDisplayIndex(window);
    if (displayIndex < 0) return std::nullopt;
  }
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(displayIndex, &mode) != 0) return std::nullopt;
  if (mode.refresh_rate <= 0) return std::nullopt;
  return RefreshRate{static_cast<std::uint32_t>(mode.refresh_rate), 1};
}

Display::RefreshRateSource SdlRefreshRateSource(SDL_Window* window) {
  return [window] { return ReadSdlRefreshRate(window); };
}

}  // namespace engine
