// The least a start can cost: open the game's window (same options, same
// driver), clear it once, swap, and end. Time it from outside against the
// game run to its first clean menu frame, e.g. with /usr/bin/time:
//   SDL_VIDEODRIVER=offscreen build/release/bench/window_open_floor
//   SDL_VIDEODRIVER=offscreen build/release/app/slicefield --frames 7

#include <cstdio>
#include <string>

#include <epoxy/gl.h>

#include "engine/platform/window.h"

int main() {
  std::string error;
  auto window = engine::Window::Open(engine::WindowOptions{}, error);
  if (!window) {
    std::fprintf(stderr, "window_open_floor: no window: %s\n", error.c_str());
    return 1;
  }
  glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  window->Present();
  return 0;
}
