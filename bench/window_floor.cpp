// The least a run of the game can cost at either end: open the game's window
// (same size and driver, without the depth and stencil the game draws with),
// clear it, hand the frame to the window and wait until it is drawn, log the
// line the game logs after its last frame, and end the way the game ends
// (engine::EndProcessNow). Time it with bench/run_times.py beside the game:
//   SDL_VIDEODRIVER=offscreen bench/run_times.py --vs build/release/bench/window_floor
//       -- build/release/app/slicefield --frames 7 --save-dir {saves}
//
// `--seconds S` keeps clearing and presenting frames for S seconds first. The
// end of a process costs more once it has lived a while (the kernel frees a
// young process's memory after it is reported gone, an older one's before),
// so an end is compared with a floor that lived as long as the game's run.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <epoxy/gl.h>

#include "engine/platform/process_end.h"
#include "engine/platform/sdl/window.h"

namespace {

bool ReadSeconds(int argc, char** argv, double& seconds) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") != 0 || i + 1 == argc) return false;
    char* end = nullptr;
    seconds = std::strtod(argv[++i], &end);
    if (end == argv[i] || *end != '\0' || !(seconds >= 0.0)) return false;
  }
  return true;
}

void DrawFrame(engine::Window& window) {
  glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  window.Present();
  // Drawn, as the game's last frame is before it says it stopped: an
  // offscreen window's swap hands the frame over without drawing it.
  glFinish();
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0.0;
  if (!ReadSeconds(argc, argv, seconds)) {
    std::fprintf(stderr, "usage: window_floor [--seconds S]\n");
    return 2;
  }
  std::string error;
  engine::WindowOptions options;
  options.depthAndStencil = false;  // the least a window needs to show a frame
  auto window = engine::Window::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "window_floor: no window: %s\n", error.c_str());
    return 1;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int frames = 0;
  do {
    DrawFrame(*window);
    ++frames;
  } while (std::chrono::steady_clock::now() < until);
  std::fprintf(stderr, "[info] Stopped after %d frames\n", frames);
  engine::EndProcessNow(0);
}
