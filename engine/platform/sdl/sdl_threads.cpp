/*
 * Thin wrappers over SDL calls that concern the calling thread only.
 */
#include "engine/platform/sdl/sdl_threads.h"

#include <SDL.h>

namespace engine {

bool HasCurrentGlContext() { return SDL_GL_GetCurrentContext() != nullptr; }

void ReleaseSdlThreadState() { SDL_TLSCleanup(); }

}  // namespace engine
