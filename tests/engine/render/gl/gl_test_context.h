#pragma once
// A small offscreen window with a current GL ES 3 context for GL tests. The
// tests run with SDL_VIDEODRIVER=offscreen; on a machine without a GPU Mesa's
// software rasteriser serves the context, so failing to open is a failure.

#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/window.h"

namespace engine::gl::testing {

inline std::unique_ptr<Window> OpenTestWindow(int width = 96, int height = 64, bool depthAndStencil = true) {
  // Run by hand, outside ctest, the tests still stay off the desktop;
  // SDL_VIDEODRIVER, when set, wins over this default.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
  WindowOptions options;
  options.title = "test";
  options.width = width;
  options.height = height;
  options.vsync = false;
  // Tests shrink their windows to a point; the game's smallest size is not theirs.
  options.minWidth = 1;
  options.minHeight = 1;
  options.depthAndStencil = depthAndStencil;
  std::string error;
  auto window = Window::Open(options, error);
  EXPECT_NE(window, nullptr) << "no GL ES 3 window: " << error;
  return window;
}

class GlTest : public ::testing::Test {
protected:
  void SetUp() override {
    window_ = OpenTestWindow();
    if (!window_) GTEST_FAIL() << "cannot test GL without a context";
  }
  void TearDown() override { window_.reset(); }

  Window& window() { return *window_; }

private:
  std::unique_ptr<Window> window_;
};

}  // namespace engine::gl::testing
