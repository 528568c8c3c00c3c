#pragma once
// The size of the screen (the window's drawable area, or the offscreen target
// of a headless run) in pixels, how many of them make one screen point (the
// unit a finger's size is told in: a CSS pixel in the browser), and the
// margins of it that a notch, rounded corners or the system's own bars may
// cover. Set by the platform layer; read by cameras, input and UI.

namespace engine {

// Pixels from each edge of the screen.
struct ScreenInsets {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;

  friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class Screen {
public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

  // Pixels per screen point: 3 on a phone's browser at device scale 3, 1 on
  // an ordinary display and in headless runs. Values not above 0 are taken as 1.
  static float pixelDensity() { return density_; }
  static void SetPixelDensity(float density) { density_ = density > 0.0f ? density : 1.0f; }

  // What may be covered; none where the platform tells of nothing.
  static const ScreenInsets& safeAreaInsets() { return insets_; }
  static void SetSafeAreaInsets(const ScreenInsets& insets) { insets_ = insets; }

private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
  static inline float density_ = 1.0f;
  static inline ScreenInsets insets_{};
};

}  // namespace engine
