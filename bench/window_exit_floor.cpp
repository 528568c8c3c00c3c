// The least an end can cost: open the game's window (same options, same
// driver), clear it once, swap, log the line the game logs last, and end the
// way the game does (engine::EndProcessNow). What is left is the system's own
// work of taking the process down: its threads, and the pages the driver
// mapped. Time it with bench/exit_time.py beside the game:
//   SDL_VIDEODRIVER=offscreen bench/exit_time.py -- build/release/bench/window_exit_floor

#include <cstdio>
#include <string>

#include <epoxy/gl.h>

#include "engine/platform/process_end.h"
#include "engine/platform/window.h"

int main() {
  std::string error;
  auto window = engine::Window::Open(engine::WindowOptions{}, error);
  if (!window) {
    std::fprintf(stderr, "window_exit_floor: no window: %s\n", error.c_str());
    return 1;
  }
  glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  window->Present();
  glFinish();
  std::fprintf(stderr, "[info] Stopped after 1 frames\n");
  engine::EndProcessNow(0);
}
