/*
 * Wraps SDL_OpenURL as a launcher; a failed launch carries SDL's error text in its result.
 */
#include "engine/platform/sdl/sdl_url_opener.h"

#include <SDL.h>

namespace engine {

UrlOpener::Launcher SdlUrlLauncher() {
  return [](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return UrlOpener::LaunchResult{true, {}};
    return UrlOpener::LaunchResult{false, SDL_GetError()};
  };
}

}  // namespace engine
