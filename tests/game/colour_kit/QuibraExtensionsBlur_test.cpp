/*
 * Runs the box blur over small textures and compares bytes. The summed-area-table Blur is held
 * against the direct walk BlurDirect on random images, then both or one of them against averages
 * worked out by hand. RandomImage and Row build the sources, and PixelsOf copies a texture's
 * pixels out so that two pictures compare as vectors. The later tests fix the edges: blur sizes at
 * or below zero, windows larger than the picture, pictures with no pixels, and the mean colour
 * handed back through the third argument.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::Rgba8;
using engine::Texture;
using engine::TextureFormat;

// The generator comes in by reference, so successive calls draw different images while the
// caller's fixed seed keeps a run repeatable.
Texture RandomImage(int width, int height, std::mt19937& rng) {
  Texture image(width, height, TextureFormat::RGBA32, false);
  std::vector<Rgba8> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Drawn as int and narrowed afterwards, because the standard does not allow
  // uniform_int_distribution over an 8-bit type.
  std::uniform_int_distribution<int> byte(0, 255);
  for (Rgba8& p : pixels) {
    p = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
         static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng))};
  }
  image.pixels(pixels);
  return image;
}

// One row of grey levels, alpha varying to show it is not averaged.
Texture Row(const std::vector<std::uint8_t>& levels) {
  Texture image(static_cast<int>(levels.size()), 1, TextureFormat::RGBA32, false);
  for (int x = 0; x < image.width(); ++x) {
    const std::uint8_t v = levels[static_cast<std::size_t>(x)];
    // Blue falls as red rises, so swapped channels would show. Alpha is 0, 40, 80, 120, 160 for
    // the five-pixel rows used here; from x = 7 on it would wrap past 255.
    image.SetPixel(x, 0,
                   Rgba8{v, static_cast<std::uint8_t>(v / 2), static_cast<std::uint8_t>(255 - v),
                         static_cast<std::uint8_t>(x * 40)});
  }
  return image;
}

// Returns a copy, so the result stays usable after a temporary texture passed in is gone.
std::vector<Rgba8> PixelsOf(const Texture& t) { return {t.pixels().begin(), t.pixels().end()}; }

TEST(QuibraBlur, SummedAreaTableGivesTheBytesOfTheDirectWalk) {
  std::mt19937 rng(20240607);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {7, 5}, {16, 16}, {31, 9}, {3, 40}};
  // 64 exceeds the longest side, 40, so the window covers the whole picture. INT_MAX and INT_MIN
  // are there because a plain x + blurSize or x - blurSize would overflow an int.
  const int blurSizes[] = {0, 1, 2, 3, 5, 8, 17, 64, -1, -8, INT_MAX, INT_MIN};
  for (const auto& [w, h] : sizes) {
    const Texture image = RandomImage(w, h, rng);
    for (int blurSize : blurSizes) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << " blurSize " << blurSize);
      const Texture fast = QuibraExtensions::Blur(image, blurSize);
      const Texture direct = QuibraExtensions::BlurDirect(image, blurSize);
      ASSERT_EQ(fast.width(), w);
      ASSERT_EQ(fast.height(), h);
      EXPECT_EQ(direct.width(), w);
      EXPECT_EQ(direct.height(), h);
      // A pixel list carries no shape, since 1x9 and 9x1 both hold nine pixels; that is why the
      // sizes are compared separately above.
      EXPECT_EQ(PixelsOf(fast), PixelsOf(direct));
    }
  }
}

TEST(QuibraBlur, WindowReachesBlurSizeDownAndBlurSizeMinusOneUp) {
  // Levels 0 10 21 30 40 with blurSize 2: windows [0,2) [0,3) [0,4) [1,5) [2,5),
  // averages 10/2, 31/3, 61/4, 101/4, 91/3 with the fraction dropped.
  const Texture image = Row({0, 10, 21, 30, 40});
  for (const Texture& blurred : {QuibraExtensions::Blur(image, 2), QuibraExtensions::BlurDirect(image, 2)}) {
    std::vector<std::uint8_t> red;
    for (const Rgba8& p : blurred.pixels()) {
      red.push_back(p.r);
      EXPECT_EQ(p.a, 255);
    }
    EXPECT_EQ(red, (std::vector<std::uint8_t>{5, 10, 15, 25, 30}));
    // Pixel 3 averages pixels 1 to 4, whose blue is 245, 234, 225 and 215: 919 / 4 = 229 with the
    // fraction dropped.
    EXPECT_EQ(blurred.GetPixel(3, 0).b, (225 + 245 + 234 + 215) / 4) << "green and blue are averaged alike";
  }
}

TEST(QuibraBlur, BlurSizeOneAveragesWithTheLowerNeighboursOnly) {
  Texture image(3, 3, TextureFormat::RGBA32, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) image.SetPixel(x, y, Rgba8{static_cast<std::uint8_t>(10 * (x + 3 * y)), 0, 0, 0});
  // With blurSize 1 the window covers x-1 to x and y-1 to y. Cut at the border, that leaves one
  // pixel in the corner, two along the first row or column and four elsewhere.
  const Texture blurred = QuibraExtensions::Blur(image, 1);
  EXPECT_EQ(blurred.GetPixel(0, 0).r, 0);
  EXPECT_EQ(blurred.GetPixel(1, 0).r, 5);   // (0 + 10) / 2
  EXPECT_EQ(blurred.GetPixel(0, 1).r, 15);  // (0 + 30) / 2
  EXPECT_EQ(blurred.GetPixel(2, 2).r, 60);  // (40 + 50 + 70 + 80) / 4
  EXPECT_EQ(blurred.GetPixel(1, 2).r, 50);  // (30 + 40 + 60 + 70) / 4
}

TEST(QuibraBlur, SpecialSizes) {
  Texture single(1, 1, TextureFormat::RGBA32, false);
  single.SetPixel(0, 0, Rgba8{12, 200, 99, 3});
  for (int blurSize : {1, 2, 8, 1000, INT_MAX}) {
    // Cut to the picture, the window holds just this pixel, so its colour comes back unchanged
    // while alpha 3 becomes 255.
    EXPECT_EQ(QuibraExtensions::Blur(single, blurSize).GetPixel(0, 0), (Rgba8{12, 200, 99, 255})) << blurSize;
  }
  for (int blurSize : {0, -1, INT_MIN}) {
    // A size of zero or less leaves the window without pixels; the result is opaque black, not the
    // source and not a division by zero.
    EXPECT_EQ(QuibraExtensions::Blur(single, blurSize).GetPixel(0, 0), (Rgba8{0, 0, 0, 255})) << blurSize;
  }
  // A window wider than the image takes in all of it from every pixel.
  const Texture row = Row({0, 10, 21, 30, 40});
  const auto pixels = PixelsOf(QuibraExtensions::Blur(row, 6));
  // The red levels add up to 101, so the five pixels all become 20.
  for (const Rgba8& p : pixels) EXPECT_EQ(p.r, 101 / 5);

  const Texture empty = QuibraExtensions::Blur(Texture(0, 0), 8);
  EXPECT_EQ(empty.width(), 0);
}

TEST(QuibraBlur, MakesANewAppliedTextureAndLeavesTheSourceAlone) {
  std::mt19937 rng(5);
  const Texture image = RandomImage(6, 4, rng);
  const std::vector<Rgba8> before = PixelsOf(image);
  const Texture blurred = QuibraExtensions::Blur(image);
  EXPECT_EQ(PixelsOf(image), before);
  EXPECT_EQ(blurred.format(), TextureFormat::RGBA32);
  // The result has a mip chain and is RGBA32.
  EXPECT_TRUE(blurred.mipChain());
  EXPECT_GE(blurred.revision(), 1u);
  EXPECT_EQ(PixelsOf(blurred), PixelsOf(QuibraExtensions::Blur(image, 8))) << "blurSize defaults to 8";
}

TEST(QuibraBlur, MeanColourIsThatOfTheSource) {
  Texture image(2, 1, TextureFormat::RGBA32, false);
  image.SetPixel(0, 0, Rgba8{255, 0, 0, 0});
  image.SetPixel(1, 0, Rgba8{0, 0, 51, 0});
  // Starts at -1, which no mean can be, so an output left unwritten would fail.
  engine::Color mean{-1.0f};
  const Texture blurred = QuibraExtensions::Blur(image, 0, mean);
  EXPECT_FLOAT_EQ(mean.r, 0.5f);
  EXPECT_FLOAT_EQ(mean.g, 0.0f);
  // Channels are averaged and scaled to 0..1: 51 / 2 / 255 = 0.1. Alpha is reported as 1 although
  // both source pixels have alpha 0.
  EXPECT_FLOAT_EQ(mean.b, 0.1f);
  EXPECT_FLOAT_EQ(mean.a, 1.0f);
  EXPECT_EQ(blurred.GetPixel(0, 0), (Rgba8{0, 0, 0, 255})) << "the mean is not the blurred picture's";

  // The mean still holds the values of the call above, so this also shows that a picture without
  // pixels overwrites it.
  QuibraExtensions::Blur(Texture(0, 3), 2, mean);
  EXPECT_EQ(mean, (engine::Color{0, 0, 0, 1})) << "no pixels: black, not NaN";
}

TEST(QuibraBlur, ImagesWithoutPixelAccessReadAsTransparentBlack) {
  const Texture compressed(8, 4, TextureFormat::ETC2_RGBA8, false);
  engine::Color mean{-1.0f};
  // A block-compressed source is not refused: the result keeps its 8 x 4 size, and both picture
  // and mean come out as opaque black.
  const Texture blurred = QuibraExtensions::Blur(compressed, 2, mean);
  ASSERT_EQ(blurred.width(), 8);
  ASSERT_EQ(blurred.height(), 4);
  for (const Rgba8& p : blurred.pixels()) EXPECT_EQ(p, (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(mean, (engine::Color{0, 0, 0, 1}));
}

}  // namespace
