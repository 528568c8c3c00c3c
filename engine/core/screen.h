#pragma once
// The size of the screen (the window's drawable area, or the offscreen target
// of a headless run) in pixels. Set by the platform layer; read by cameras,
// input and UI.

namespace engine {

class Screen {
public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
};

}  // namespace engine
