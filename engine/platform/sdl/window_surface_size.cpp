#include "engine/platform/sdl/window_surface_size.h"

#ifndef __EMSCRIPTEN__
// The GLX header brings Xlib's macros (None, Bool, Status, ...); this file
// comes last of its folder, so in a unity batch no other file follows it.
#include <epoxy/egl.h>
#include <epoxy/glx.h>
#endif

namespace engine {

std::optional<glm::ivec2> CurrentGlSurfaceSize() {
#ifdef __EMSCRIPTEN__
  // A canvas is the size the page gives it; SDL reports that size itself.
  return std::nullopt;
#else
  if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
    EGLint w = 0, h = 0;
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (surface != EGL_NO_SURFACE && eglQuerySurface(display, surface, EGL_WIDTH, &w) &&
        eglQuerySurface(display, surface, EGL_HEIGHT, &h) && w > 0 && h > 0)
      return glm::ivec2(w, h);
    return std::nullopt;
  }
  // Not an EGL context: SDL made it with GLX.
  ::Display* display = glXGetCurrentDisplay();
  if (display && epoxy_has_glx(display) && glXGetCurrentDrawable()) {
    unsigned w = 0, h = 0;
    glXQueryDrawable(display, glXGetCurrentDrawable(), GLX_WIDTH, &w);
    glXQueryDrawable(display, glXGetCurrentDrawable(), GLX_HEIGHT, &h);
    if (w > 0 && h > 0) return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
  }
  return std::nullopt;
#endif
}

}  // namespace engine
