#pragma once
// The refresh rate as SDL reports it. Kept apart so everything else about the display builds
// and tests without a video driver.

#include <optional>

#include "engine/platform/display.h"

struct SDL_Window;

namespace engine {

// The current mode of the display showing `window` (the first display without one). nullopt
// when SDL's video is not initialised, the mode cannot be read, or it has no rate (SDL reports
// 0 for "unspecified"). SDL gives whole hertz, so the denominator is 1.
std::optional<RefreshRate> ReadSdlRefreshRate(SDL_Window* window = nullptr);

// A source for Display that reads the rate afresh at every call. The window must outlive it.
Display::RefreshRateSource SdlRefreshRateSource(SDL_Window* window = nullptr);

}  // namespace engine
