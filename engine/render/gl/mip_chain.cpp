/*
 * Computes one mip level from the level above by averaging blocks of pixels, each channel on its
 * own. Passing each result back in walks down to 1 x 1. Both sides must be at least 1, and the
 * rows must be packed without padding.
 */
#include "engine/render/gl/mip_chain.h"

#include <algorithm>

namespace engine::gl {

MipLevel HalveRgba8(std::span<const std::uint8_t> rgba, int width, int height) {
  MipLevel out;
  out.width = std::max(1, width / 2);
  out.height = std::max(1, height / 2);
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u);
  const auto at = [&](int x, int y, int channel) {
    return static_cast<unsigned>(
        rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u +
             static_cast<std::size_t>(channel)]);
  };
  // The source columns and rows a destination pixel covers: two each, three
  // for the last one of an odd side, one where the side is already 1.
  const auto span = [](int index, int outSize, int inSize, int& first, int& count) {
    // A side of 5 halves to 2: pixel 0 covers columns 0 and 1, pixel 1 covers 2, 3 and 4.
    first = std::min(index * 2, inSize - 1);
    count = inSize == 1 ? 1 : (index == outSize - 1 ? inSize - first : 2);
  };
  for (int y = 0; y < out.height; ++y) {
    int y0 = 0, ny = 0;
    span(y, out.height, height, y0, ny);
    for (int x = 0; x < out.width; ++x) {
      int x0 = 0, nx = 0;
      span(x, out.width, width, x0, nx);
      const unsigned n = static_cast<unsigned>(nx * ny);
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        for (int dy = 0; dy < ny; ++dy)
          for (int dx = 0; dx < nx; ++dx) sum += at(x0 + dx, y0 + dy, c);
        // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3. At most 9
        // pixels are summed, so the mean stays within a byte.
        out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)) *
                     4u +
                 static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + n / 2) / n);
      }
    }
  }
  return out;
}

}  // namespace engine::gl
