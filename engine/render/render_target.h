#pragma once
// An offscreen image a camera can render into instead of the screen. The CPU side holds the
// size and the pixels read back after rendering; the GL backend owns the GPU objects and fills
// the pixels. Rows are stored bottom first, like Texture and screen space.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/rgba8.h"

namespace engine {

class RenderTarget {
public:
  // Sides are clamped to [0, kMaxSize] so no request can ask for an unbounded allocation.
  static constexpr int kMaxSize = 16384;

  RenderTarget(int width, int height, int depthBits = 24)
      : width_(std::clamp(width, 0, kMaxSize)),
        height_(std::clamp(height, 0, kMaxSize)),
        depthBits_(std::max(depthBits, 0)),
        pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }

  // width * height pixels, index x + width * y; transparent black until something renders.
  std::span<const Rgba8> pixels() const { return pixels_; }
  std::span<Rgba8> pixels() { return pixels_; }

  // Out-of-range coordinates read the nearest edge pixel; an empty target reads transparent black.
  Rgba8 GetPixel(int x, int y) const {
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(x) + static_cast<std::size_t>(width_) * static_cast<std::size_t>(y)];
  }

private:
  int width_;
  int height_;
  int depthBits_;
  std::vector<Rgba8> pixels_;
};

}  // namespace engine
