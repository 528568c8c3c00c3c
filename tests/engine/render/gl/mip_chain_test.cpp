/*
 * Checks the halving of an RGBA8 image into the next mip level, where an output pixel is the mean
 * of the input pixels it covers. The table writes an image as one number per pixel, which Grey
 * spreads over four equal channels; a second test gives the channels different values, so that
 * mixing them up would show.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/gl/mip_chain.h"

namespace engine::gl {
namespace {

// One channel value per pixel, repeated into r, g, b and a.
std::vector<std::uint8_t> Grey(const std::vector<int>& values) {
  std::vector<std::uint8_t> rgba;
  for (int v : values)
    for (int c = 0; c < 4; ++c) rgba.push_back(static_cast<std::uint8_t>(v));
  return rgba;
}

TEST(MipChain, EachPixelIsTheRoundedMeanOfThePixelsItCovers) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<int> in;
    int outWidth, outHeight;
    std::vector<int> out;
  };
  // In the 3 x 1 case one output pixel covers the whole row: (0 + 30 + 90) / 3 = 40.
  const Case cases[] = {
      {"2 x 2 to one", 2, 2, {0, 10, 20, 31}, 1, 1, {15}},
      {"rounds halves up", 2, 1, {0, 1}, 1, 1, {1}},
      {"4 x 2 to two", 4, 2, {0, 0, 100, 100, 0, 0, 200, 200}, 2, 1, {0, 150}},
      {"odd width: the last column joins its neighbours", 3, 1, {0, 30, 90}, 1, 1, {40}},
      {"odd height too", 3, 3, {9, 9, 9, 9, 9, 9, 9, 9, 0}, 1, 1, {8}},
      {"a side of 1 stays 1", 1, 4, {0, 4, 8, 12}, 1, 2, {2, 10}},
      {"1 x 1 stays", 1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MipLevel level = HalveRgba8(Grey(c.in), c.width, c.height);
    EXPECT_EQ(level.width, c.outWidth);
    EXPECT_EQ(level.height, c.outHeight);
    EXPECT_EQ(level.rgba, Grey(c.out));
  }
}

TEST(MipChain, ChannelsAreAveragedApart) {
  // 255 and 0 average to 127.5, which rounds up to 128.
  const std::vector<std::uint8_t> in = {255, 0, 0, 255, 0, 255, 0, 0};
  const MipLevel level = HalveRgba8(in, 2, 1);
  EXPECT_EQ(level.rgba, (std::vector<std::uint8_t>{128, 128, 0, 128}));
}

}  // namespace
}  // namespace engine::gl
