#pragma once
// The smaller levels of an RGBA8 texture, made on the CPU. A software
// rasteriser makes glGenerateMipmap a draw per level, and its first one
// compiles a pipeline (tens of milliseconds at start); averaging the bytes
// here costs microseconds for the pictures a game ships.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::gl {

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows as in the level above
};

// The next level: each side halved (rounded down, at least 1), each pixel
// the rounded mean of the 2 x 2 pixels it covers. An odd last row or column
// is folded into the pixels next to it, so every source pixel counts.
MipLevel HalveRgba8(std::span<const std::uint8_t> rgba, int width, int height);

}  // namespace engine::gl
