#pragma once
// The size in pixels of the surface the current GL context draws into, as
// the GL window system has it (GLX or EGL) rather than as SDL believes it:
// the two part when a window system without a window manager ignores a
// request to go fullscreen. Nullopt when neither can be asked.

#include <optional>

#include "engine/core/math.h"

namespace engine {

std::optional<glm::ivec2> CurrentGlSurfaceSize();

}  // namespace engine
