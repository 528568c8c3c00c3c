/*
 * Checks PNG and JPEG encoding, decoding, header reading and file access by feeding generated
 * textures through the codec and comparing what comes back. Textures made here go through an
 * encoder, then either through the matching decoder or through a direct libpng or libjpeg reader,
 * so that a row-order mistake made equally in both directions still shows. Textures count rows
 * from the bottom and image files from the top, hence the flipped y in several comparisons. PNG
 * results are compared exactly, JPEG ones by thresholds or mean error. Bad input must give an
 * empty result plus an error text, whose fixed prefix many tests check.
 */
#include "engine/platform/image_codec.h"
#include "engine/testing/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Small PNGs written by a separate, minimal encoder (zlib plus hand-made chunks), so decoding
// them checks this decoder against files it did not produce. Rows are listed top row first.
constexpr std::uint8_t kRgba2x2[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                     0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00,
                                     0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x17, 0x49, 0x44, 0x41, 0x54, 0x78,
                                     0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18, 0x80, 0xf4, 0x7f, 0x2e,
                                     0x11, 0x39, 0x06, 0x00, 0x3b, 0x7c, 0x05, 0xb8, 0x43, 0xcc, 0xa5, 0x25, 0x00, 0x00,
                                     0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
constexpr std::uint8_t kRgb3x2[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12, 0x16, 0xf1, 0x4d, 0x00,
    0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x64, 0x62, 0x66, 0x61, 0x65, 0x63,
    0xe7, 0xe0, 0x64, 0xe0, 0xe2, 0xe6, 0xe1, 0xe5, 0xe3, 0x17, 0x10, 0x14, 0x02, 0x00, 0x04, 0xb5, 0x00,
    0xac, 0xce, 0x89, 0x69, 0xe3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Pixels are narrower than a byte and are indices into a palette, so the decoder has to unpack and
// look up before it has colours. The transparent entry makes the expected format RGBA32 although
// palette colours themselves carry no alpha.
constexpr std::uint8_t kPalette2Bit3x1[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x66, 0x8e, 0xfc, 0x27, 0x00,
    0x00, 0x00, 0x09, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x2d,
    0x4a, 0xcd, 0x8a, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x00, 0xe5, 0xb7, 0x30, 0x4a,
    0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x90, 0x00, 0x00, 0x00, 0x1a, 0x00,
    0x19, 0x2d, 0x88, 0xf4, 0x36, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Samples are wider than a texture channel and must be reduced to 8 bits; the expected greys are
// 0, 128 and 255, spread over three equal channels.
constexpr std::uint8_t kGray16Bit3x1[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x6e, 0x1b, 0x97, 0x2b, 0x00, 0x00, 0x00,
    0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x68, 0x68, 0xf8, 0xff, 0x1f, 0x00, 0x06, 0x84,
    0x02, 0xff, 0x46, 0x60, 0xde, 0xb6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
constexpr std::uint8_t kGrayAlpha1x1[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xb5, 0x1c, 0x0c, 0x02, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x38, 0x91, 0x02, 0x00, 0x01, 0xf7, 0x01,
    0x2d, 0x90, 0x1d, 0xa3, 0xbd, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// An interlaced PNG delivers its pixels over several passes, so reading the rows just once would
// leave holes in the picture.
constexpr std::uint8_t kInterlacedRgb3x3[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00, 0x01, 0xae, 0x4d, 0x12, 0x7e, 0x00, 0x00, 0x00,
    0x21, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x0d, 0xc6, 0x31, 0x11, 0x00, 0x00, 0x0c, 0x83, 0x40, 0x36, 0xec,
    0x21, 0x31, 0x52, 0xdb, 0x81, 0x7b, 0x00, 0xd9, 0xc7, 0xdc, 0xa4, 0xdf, 0x5e, 0xb2, 0x5c, 0x1e, 0x56, 0xa2,
    0x05, 0xe0, 0xc7, 0xde, 0x1a, 0xbb, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The same seed gives the same pixels within one build, but the standard leaves the distribution's
// algorithm open, so tests compare against the texture and never against fixed random values.
// Width and height must both be at least 1, because front() is called on the pixel list.
Texture MakePattern(int width, int height, TextureFormat format, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  Texture texture(width, height, format);
  std::vector<Rgba8> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (Rgba8& p : pixels) {
    p = {static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
         static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))};
  }
  // Fully transparent pixels must keep their colour too.
  pixels.front().a = 0;
  // Random alpha is handed over even for RGB24. The RGB24 tests compare whole pixels with opaque
  // decoded ones, so they rely on such a texture reading back alpha 255.
  texture.pixels(pixels);
  return texture;
}

// Smooth colour ramps with a soft disc: the kind of image JPEG is made for.
Texture MakeGradient(int width, int height) {
  Texture texture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Dividing by width - 1 makes the last column exactly 1, and likewise for the last row. Both
      // sizes must therefore be at least 2, or this becomes 0 / 0.
      const float u = static_cast<float>(x) / static_cast<float>(width - 1);
      const float v = static_cast<float>(y) / static_cast<float>(height - 1);
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      // Full strength up to a distance of 0.125 from the centre, then a linear fade to 0 at 0.375.
      // At d = 0.25 the value is 1.5 - 1.0 = 0.5.
      const float disc = std::clamp(1.5f - 4.0f * d, 0.0f, 1.0f);
      texture.SetPixel(x, y, glm::vec4(u, v, disc, 1.0f));
    }
  }
  return texture;
}

// Mean absolute difference over the colour channels, in 0..255 units.
double MeanColourError(const Texture& a, const Texture& b) {
  const auto pa = a.pixels();
  const auto pb = b.pixels();
  // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void. The loop
  // below therefore stops at the shorter list when the sizes differ.
  EXPECT_EQ(pa.size(), pb.size());
  double sum = 0;
  for (std::size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
    // The 8-bit channels are promoted to int before subtracting, so a negative difference does not
    // wrap. Alpha is left out because JPEG has none.
    sum += std::abs(pa[i].r - pb[i].r) + std::abs(pa[i].g - pb[i].g) + std::abs(pa[i].b - pb[i].b);
  }
  // Three channels per pixel: one pixel that is off by 3, 0 and 6 gives 9 / 3 = 3. The lower bound
  // of 1 makes two empty textures give 0 instead of a division by zero.
  return sum / (3.0 * static_cast<double>(std::max<std::size_t>(pa.size(), 1)));
}

// A failed ASSERT leaves only this helper, not the calling test. The sizes are checked first so
// that the pixel loop can index both lists alike.
void ExpectSamePixels(const Texture& expected, const Texture& actual) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  const auto e = expected.pixels();
  const auto a = actual.pixels();
  ASSERT_EQ(a.size(), e.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    // Stops at the first difference, as one wrong row would otherwise flood the log. The index is
    // turned back into x,y: index 9 at width 7 prints as 2,1, with y in the texture's own row
    // order.
    ASSERT_EQ(a[i], e[i]) << "pixel " << i % static_cast<std::size_t>(expected.width()) << ","
                          << i / static_cast<std::size_t>(expected.width());
  }
}

// libpng's own simplified reader, rows in file order: independent of the decoder under test.
struct PngFile {
  // Tells whether the file itself has alpha; the pixels below are expanded to RGBA either way.
  bool hasAlpha = false;
  std::vector<Rgba8> rowsTopFirst;
};

// On a read error the test is marked as failed and an empty row list may come back, so callers
// check the size before indexing.
PngFile ReadPngDirectly(const Bytes& data) {
  png_image image{};
  // libpng requires the struct to be zeroed and the version set before the first call, and refuses
  // the image otherwise.
  image.version = PNG_IMAGE_VERSION;
  PngFile file;
  if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0) {
    ADD_FAILURE() << image.message;
    return file;
  }
  // Must be read before the next line: libpng reports the file's own layout in this field, and the
  // caller then overwrites it with the layout wanted.
  file.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Four bytes per pixel to match Rgba8. libpng fills in an opaque alpha when the file has none.
  image.format = PNG_FORMAT_RGBA;
  file.rowsTopFirst.resize(std::size_t{image.width} * image.height);
  // A row stride of 0 means tightly packed rows, top row first. No background colour is needed
  // because alpha is kept rather than blended away.
  if (png_image_finish_read(&image, nullptr, file.rowsTopFirst.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << image.message;
  }
  png_image_free(&image);
  return file;
}

// libjpeg's plain decoder, rows in file order. Only used on data the test expects to be valid.
std::vector<Rgba8> ReadJpegDirectly(const Bytes& data, int& width, int& height) {
  // The standard error manager ends the whole process on a fatal error, which is why damaged data
  // must not come here.
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  // libjpeg reads straight from this buffer without copying it, so data has to outlive the
  // decompression.
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  // Has to stand between reading the header, which sets a default colour space, and starting the
  // decompression, which fixes it. This RGBA output is a libjpeg-turbo extension.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  // The output size is taken after the start call, which settles it.
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  std::vector<Rgba8> pixels(std::size_t{info.output_width} * info.output_height);
  // Each read advances output_scanline, so the row pointer is worked out anew every time round.
  // Rows must be read to the end before jpeg_finish_decompress, which treats missing ones as an
  // error.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + std::size_t{info.output_scanline} * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}

// Writes the most significant byte first, as PNG stores its numbers: 0x01020304 becomes 01 02 03
// 04. The caller makes sure that four bytes exist from the given offset on.
void PutBigEndian32(Bytes& data, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  }
}

// A copy of a PNG whose header claims another size, with the header's checksum made valid.
Bytes WithPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
  // After the 8-byte signature come the header chunk's length at 8 and its type at 12, so width is
  // at 16 and height at 20. The input must be a real PNG of at least 33 bytes, because nothing
  // here checks the length.
  PutBigEndian32(png, 16, width);
  PutBigEndian32(png, 20, height);
  // The checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12, and is stored right
  // after them at 12 + 17 = 29. It is computed after the new size is written; a stale one would
  // get the file refused for its checksum and not for its size.
  const auto crc = crc32(0L, png.data() + 12, 17);
  PutBigEndian32(png, 29, static_cast<std::uint32_t>(crc));
  return png;
}

TEST(ImageCodecPng, RoundTripKeepsEveryPixel) {
  struct Case {
    int width, height;
    TextureFormat format, decodedFormat;
  };
  // Sizes of one pixel and odd widths exercise rows without convenient alignment. ARGB32 comes
  // back as RGBA32 because the file records channels, not the order a texture keeps them in.
  const Case cases[] = {
      {1, 1, TextureFormat::RGBA32, TextureFormat::RGBA32}, {7, 3, TextureFormat::RGBA32, TextureFormat::RGBA32},
      {3, 7, TextureFormat::ARGB32, TextureFormat::RGBA32}, {64, 33, TextureFormat::RGBA32, TextureFormat::RGBA32},
      {1, 1, TextureFormat::RGB24, TextureFormat::RGB24},   {7, 3, TextureFormat::RGB24, TextureFormat::RGB24},
      {1, 40, TextureFormat::RGB24, TextureFormat::RGB24},
  };
  std::uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                 std::string(TextureFormatName(c.format)));
    // A new seed for each case, so no two cases share a pattern.
    const Texture original = MakePattern(c.width, c.height, c.format, seed++);
    std::string error;
    const Bytes png = EncodePng(original, &error);
    // An empty result is the encoder's failure signal; stopping here keeps the decoder's error
    // from hiding the encoder's.
    ASSERT_FALSE(png.empty()) << error;

    const std::optional<Texture> decoded = DecodePng(png, &error);
    ASSERT_TRUE(decoded.has_value()) << error;
    EXPECT_EQ(decoded->format(), c.decodedFormat);
    ExpectSamePixels(original, *decoded);
  }
}

// A round trip cannot find a flip made by both encoder and decoder, so the encoded file is read
// with libpng directly.
TEST(ImageCodecPng, FileStoresTheTopRowFirst) {
  for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    const Texture texture = MakePattern(5, 4, format, 42);
    const PngFile file = ReadPngDirectly(EncodePng(texture));
    EXPECT_EQ(file.hasAlpha, format != TextureFormat::RGB24);
    ASSERT_EQ(file.rowsTopFirst.size(), 20u);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        // File row 0 is texture row 3 and file row 3 is texture row 0. For RGB24 the comparison
        // includes alpha, which is 255 on both sides.
        EXPECT_EQ(file.rowsTopFirst[static_cast<std::size_t>(x + 5 * y)], texture.GetPixel(x, 3 - y)) << x << "," << y;
      }
    }
  }
}

TEST(ImageCodecPng, DecodesFilesFromAnotherEncoder) {
  struct Case {
    const char* name;
    Bytes data;
    int width, height;
    TextureFormat format;
    std::vector<Rgba8> topRowFirst;
  };
  // Expected pixels are listed in file order. Those with alpha 0 still have a colour, such as {10,
  // 20, 30, 0}, so a decoder that cleared or premultiplied them would fail.
  const Case cases[] = {
      {"rgba",
       Bytes(std::begin(kRgba2x2), std::end(kRgba2x2)),
       2,
       2,
       TextureFormat::RGBA32,
       {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {10, 20, 30, 0}}},
      {"rgb",
       Bytes(std::begin(kRgb3x2), std::end(kRgb3x2)),
       3,
       2,
       TextureFormat::RGB24,
       {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}, {13, 14, 15, 255}, {16, 17, 18, 255}}},
      {"2-bit palette with transparency",
       Bytes(std::begin(kPalette2Bit3x1), std::end(kPalette2Bit3x1)),
       3,
       1,
       TextureFormat::RGBA32,
       {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}}},
      {"16-bit grey",
       Bytes(std::begin(kGray16Bit3x1), std::end(kGray16Bit3x1)),
       3,
       1,
       TextureFormat::RGB24,
       {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}},
      {"grey with alpha",
       Bytes(std::begin(kGrayAlpha1x1), std::end(kGrayAlpha1x1)),
       1,
       1,
       TextureFormat::RGBA32,
       {{200, 200, 200, 100}}},
      {"interlaced",
       Bytes(std::begin(kInterlacedRgb3x3), std::end(kInterlacedRgb3x3)),
       3,
       3,
       TextureFormat::RGB24,
       {{0, 0, 7, 255},
        {80, 0, 7, 255},
        {160, 0, 7, 255},
        {0, 80, 7, 255},
        {80, 80, 7, 255},
        {160, 80, 7, 255},
        {0, 160, 7, 255},
        {80, 160, 7, 255},
        {160, 160, 7, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<Texture> texture = DecodePng(c.data, &error);
    ASSERT_TRUE(texture.has_value()) << error;
    EXPECT_EQ(texture->width(), c.width);
    EXPECT_EQ(texture->height(), c.height);
    EXPECT_EQ(texture->format(), c.format);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // In the 3x2 case entry 3, {10, 11, 12, 255}, is x = 0, y = 1 in the file and is looked
        // for at GetPixel(0, 0), the bottom left of the texture.
        const Rgba8 expected = c.topRowFirst[static_cast<std::size_t>(x + c.width * y)];
        EXPECT_EQ(texture->GetPixel(x, c.height - 1 - y), expected) << x << "," << y;
      }
    }
  }
}

TEST(ImageCodecPng, EveryTruncationIsRefused) {
  const Bytes png = EncodePng(MakePattern(7, 3, TextureFormat::RGBA32, 9));
  ASSERT_FALSE(png.empty());
  // Runs from the empty prefix to the file short of one byte. The longest prefixes hold the
  // complete pixel data and lack only part of the closing chunk, and they too must be refused.
  for (std::size_t length = 0; length < png.size(); ++length) {
    std::string error;
    const Bytes prefix(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(DecodePng(prefix, &error).has_value()) << "length " << length;
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    EXPECT_EQ(error.rfind("invalid PNG data: ", 0), 0u) << error;
  }
}

TEST(ImageCodecPng, EveryDamagedByteIsRefused) {
  // Chunk checksums cover every byte after the signature, so no single damaged byte may pass.
  const Bytes png = EncodePng(MakePattern(7, 3, TextureFormat::RGBA32, 10));
  ASSERT_FALSE(png.empty());
  for (std::size_t at = 0; at < png.size(); ++at) {
    Bytes damaged = png;
    // XOR with a nonzero mask changes the byte whatever its value was, so no round tests an
    // undamaged file by accident. The copy is fresh each time, keeping the damage to one byte.
    damaged[at] ^= 0x5A;
    std::string error;
    EXPECT_FALSE(DecodePng(damaged, &error).has_value()) << "byte " << at;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageCodecPng, RefusesImpossibleSizesBeforeDecoding) {
  const Bytes png = EncodePng(MakePattern(7, 3, TextureFormat::RGBA32, 11));
  struct Case {
    const char* name;
    Bytes data;
  };
  // The second case keeps both sides within the limit, so the side check passes and the refusal
  // has to come from weighing the image size against the length of the data.
  const Case cases[] = {
      {"wider than a texture may be", WithPngSize(png, Texture::kMaxSize + 1, 3)},
      {"too big for the data it holds", WithPngSize(png, Texture::kMaxSize, Texture::kMaxSize)},
      {"zero width", WithPngSize(png, 0, 3)},
      {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
      {"empty", Bytes{}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodePng(c.data, &error).has_value()) << c.name;
    EXPECT_EQ(error.rfind("invalid PNG data: ", 0), 0u) << c.name << ": " << error;
  }
  // Refused from the header alone, without first allocating a gigabyte of pixels.
  std::string error;
  // Only the message matters here. Matching it in full shows which check refused the file, where
  // the shared prefix would accept a failure at a later stage.
  DecodePng(cases[1].data, &error);
  EXPECT_EQ(error, "invalid PNG data: the file is too short for its image size");
}

TEST(ImageCodecJpeg, DecodedImageIsCloserAtHigherQuality) {
  const Texture original = MakeGradient(64, 48);
  // Filled in the order of the qualities: index 0 is 10, index 1 is 50 and index 2 is 95. The
  // ASSERTs in the loop leave the test on failure, so the lookups below never run on a shorter
  // list.
  std::vector<double> errors;
  for (const int quality : {10, 50, 95}) {
    std::string error;
    const Bytes jpeg = EncodeJpeg(original, quality, &error);
    ASSERT_FALSE(jpeg.empty()) << error;
    const std::optional<Texture> decoded = DecodeJpeg(jpeg, &error);
    ASSERT_TRUE(decoded.has_value()) << error;
    EXPECT_EQ(decoded->format(), TextureFormat::RGB24);
    EXPECT_EQ(decoded->width(), 64);
    EXPECT_EQ(decoded->height(), 48);
    // JPEG stores no alpha, so decoded pixels must read as opaque.
    EXPECT_EQ(decoded->GetPixel(10, 10).a, 255);
    errors.push_back(MeanColourError(original, *decoded));
  }
  // The two bounds catch an image that is wrong at any quality, such as one with swapped channels;
  // the ordering below them shows that the quality setting really takes effect.
  EXPECT_LT(errors[0], 12.0);
  EXPECT_LT(errors[2], 2.0);
  EXPECT_GT(errors[0], errors[1]);
  EXPECT_GT(errors[1], errors[2]);
}

TEST(ImageCodecJpeg, FileStoresTheTopRowFirst) {
  // White top-left quadrant on black: a flip of either axis moves the white.
  Texture texture(16, 16, TextureFormat::RGB24);
  // Rows 8 to 15 are the upper half, as texture row 0 is at the bottom.
  for (int y = 8; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      texture.SetPixel(x, y, Rgba8{255, 255, 255, 255});
    }
  }
  int width = 0;
  int height = 0;
  const std::vector<Rgba8> rows = ReadJpegDirectly(EncodeJpeg(texture, 90), width, height);
  ASSERT_EQ(width, 16);
  ASSERT_EQ(height, 16);
  // JPEG is lossy, so near-white and near-black are accepted instead of 255 and 0. The quadrants
  // line up with JPEG's 8x8 blocks, which keeps the edges from bleeding. One channel is enough for
  // a grey picture.
  EXPECT_GT(rows[0 + 16 * 0].g, 230) << "top left";
  EXPECT_LT(rows[15 + 16 * 0].g, 25) << "top right";
  EXPECT_LT(rows[0 + 16 * 15].g, 25) << "bottom left";

  const std::optional<Texture> decoded = DecodeJpeg(EncodeJpeg(texture, 90));
  ASSERT_TRUE(decoded.has_value());
  // The decoder must turn the rows back: the white corner is at the highest y again.
  EXPECT_GT(decoded->GetPixel(0, 15).g, 230);
  EXPECT_LT(decoded->GetPixel(0, 0).g, 25);
}

TEST(ImageCodecJpeg, QualityIsClampedTo1Through100) {
  const Texture texture = MakeGradient(32, 32);
  const Bytes lowest = EncodeJpeg(texture, 1);
  const Bytes highest = EncodeJpeg(texture, 100);
  ASSERT_FALSE(lowest.empty());
  // Without a difference between the two ends, the equalities below would hold even if quality
  // were ignored.
  ASSERT_NE(lowest, highest);
  // Whole files are compared, which works because encoding the same texture at the same quality
  // gives the same bytes.
  EXPECT_EQ(EncodeJpeg(texture, 0), lowest);
  EXPECT_EQ(EncodeJpeg(texture, -40), lowest);
  EXPECT_EQ(EncodeJpeg(texture, 101), highest);
  EXPECT_EQ(EncodeJpeg(texture, 5000), highest);
}

TEST(ImageCodecJpeg, EveryTruncationIsRefused) {
  const Bytes jpeg = EncodeJpeg(MakePattern(16, 8, TextureFormat::RGB24, 3), 75);
  ASSERT_FALSE(jpeg.empty());
  for (std::size_t length = 0; length < jpeg.size(); ++length) {
    std::string error;
    const Bytes prefix(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(length));
    // libjpeg by itself only warns when data ends early and fills in the rest, so the decoder has
    // to treat that as a failure. This goes down to a file that lacks just the last byte of its
    // end marker.
    EXPECT_FALSE(DecodeJpeg(prefix, &error).has_value()) << "length " << length;
    EXPECT_EQ(error.rfind("invalid JPEG data: ", 0), 0u) << error;
  }
}

TEST(ImageCodecJpeg, DamagedBytesNeverCrashTheDecoder) {
  // JPEG has no checksums: some damage still decodes, but every result is whole or refused.
  const Bytes jpeg = EncodeJpeg(MakePattern(16, 8, TextureFormat::RGB24, 4), 75);
  int refused = 0;
  for (std::size_t at = 0; at < jpeg.size(); ++at) {
    Bytes damaged = jpeg;
    damaged[at] ^= 0xA5;
    std::string error;
    const std::optional<Texture> texture = DecodeJpeg(damaged, &error);
    // Damage may change the declared size and still decode, so the pixel count is checked against
    // the size the result reports and not against 16x8.
    if (texture) {
      EXPECT_GT(texture->width(), 0);
      EXPECT_EQ(texture->pixels().size(),
                static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()));
    } else {
      EXPECT_EQ(error.rfind("invalid JPEG data: ", 0), 0u) << error;
      ++refused;
    }
  }
  // Shows that the refusal branch was reached at all; damage to the opening marker, for one,
  // leaves no JPEG to decode.
  EXPECT_GT(refused, 0);
}

TEST(ImageCodecJpeg, RefusesWhatIsNotAUsableJpeg) {
  Bytes oversized = EncodeJpeg(MakeGradient(16, 16), 75);
  // The baseline frame header: FF C0, length, precision, then height and width.
  const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
  const auto frame = std::search(oversized.begin(), oversized.end(), std::begin(startOfFrame), std::end(startOfFrame));
  ASSERT_NE(frame, oversized.end());
  // Counted from the FF: marker at 0 and 1, length at 2 and 3, precision at 4, height at 5 and 6.
  // JPEG has no checksum, so unlike the PNG header nothing needs repairing after the change.
  const auto at = static_cast<std::size_t>(frame - oversized.begin()) + 5;
  oversized[at] = 0x50;  // height 0x5010 = 20496 rows
  oversized[at + 1] = 0x10;

  struct Case {
    const char* name;
    Bytes data;
  };
  const Case cases[] = {
      {"empty", Bytes{}},
      {"not a JPEG", Bytes{'h', 'e', 'l', 'l', 'o', 0, 0, 0}},
      {"a PNG", EncodePng(MakeGradient(4, 4))},
      {"taller than a texture may be", oversized},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeJpeg(c.data, &error).has_value()) << c.name;
    EXPECT_EQ(error.rfind("invalid JPEG data: ", 0), 0u) << c.name << ": " << error;
  }
}

TEST(ImageCodec, EncodersRefuseTexturesWithoutPixels) {
  Texture unreadable = MakePattern(4, 4, TextureFormat::RGBA32, 5);
  // After this call the texture counts as not readable. The case below holds a copy, so the test
  // also relies on that state being copied along.
  unreadable.Upload(true);
  struct Case {
    const char* name;
    Texture texture;
  };
  // Three separate reasons for having no pixels to encode: a block-compressed format, pixels that
  // can no longer be read, and a width of zero. Both encoders must refuse each of them.
  const Case cases[] = {
      {"compressed", Texture(8, 8, TextureFormat::ETC2_RGBA8)},
      {"not readable", unreadable},
      {"no pixels", Texture(0, 4)},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(EncodePng(c.texture, &error).empty()) << c.name;
    EXPECT_EQ(error.rfind("cannot encode PNG: ", 0), 0u) << c.name << ": " << error;
    error.clear();
    EXPECT_TRUE(EncodeJpeg(c.texture, 80, &error).empty()) << c.name;
    EXPECT_EQ(error.rfind("cannot encode JPEG: ", 0), 0u) << c.name << ": " << error;
  }
}

TEST(ImageCodec, TheHeaderSaysWhatTheDecoderWouldMake) {
  const Texture rgba = MakePattern(7, 3, TextureFormat::RGBA32, 11);
  const Texture rgb = MakePattern(5, 4, TextureFormat::RGB24, 12);
  // The RGBA texture encoded as JPEG is the telling case: the header must announce the format the
  // decoder produces, not the one the texture had before encoding.
  for (const Bytes& data : {EncodePng(rgba), EncodePng(rgb), EncodeJpeg(rgba, 80)}) {
    const std::optional<Texture> decoded = DecodeImage(data);
    ASSERT_TRUE(decoded.has_value());
    std::string error;
    const std::optional<ImageInfo> info = ReadImageInfo(data, &error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_EQ(info->width, decoded->width());
    EXPECT_EQ(info->height, decoded->height());
    EXPECT_EQ(info->format, decoded->format());
  }
}

TEST(ImageCodec, TheHeaderIsRefusedAsTheDecoderRefusesItBeforeAnyPixel) {
  const Bytes png = EncodePng(MakePattern(7, 3, TextureFormat::RGBA32, 11));
  const Bytes jpeg = EncodeJpeg(MakePattern(7, 3, TextureFormat::RGBA32, 11), 80);
  // The 20-byte PNG prefix ends between width and height, and the 4-byte JPEG prefix comes before
  // any frame size, so both break off inside the header.
  const Bytes cases[] = {
      WithPngSize(png, Texture::kMaxSize + 1, 3),
      WithPngSize(png, Texture::kMaxSize, Texture::kMaxSize),
      WithPngSize(png, 0, 3),
      Bytes(png.begin(), png.begin() + 20),
      Bytes(jpeg.begin(), jpeg.begin() + 4),
      Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0},
      Bytes{},
  };
  for (const Bytes& data : cases) {
    std::string decodeError;
    std::string headerError;
    EXPECT_FALSE(DecodeImage(data, &decodeError).has_value());
    EXPECT_FALSE(ReadImageInfo(data, &headerError).has_value()) << decodeError;
    // Equal texts, not just equal refusals: a caller that looks at the header first reports the
    // same reason as one that decodes at once.
    EXPECT_EQ(headerError, decodeError);
  }
  // Damage past the header shows only when the pixels are decoded.
  Bytes damaged = png;
  // The closing chunk takes the last 12 bytes, so 20 from the end falls in the chunk before it,
  // well past the header at the front.
  damaged[damaged.size() - 20] ^= 0xFF;
  EXPECT_TRUE(ReadImageInfo(damaged).has_value());
  EXPECT_FALSE(DecodeImage(damaged).has_value());
}

TEST(ImageCodec, DecodeImageTellsFormatsBySignature) {
  const Texture texture = MakePattern(6, 5, TextureFormat::RGBA32, 6);
  const std::optional<Texture> png = DecodeImage(EncodePng(texture));
  ASSERT_TRUE(png.has_value());
  ExpectSamePixels(texture, *png);

  const std::optional<Texture> jpeg = DecodeImage(EncodeJpeg(texture, 80));
  ASSERT_TRUE(jpeg.has_value());
  // The lossy picture is not compared pixel by pixel; RGB24 is enough to show that the JPEG
  // decoder was chosen, as the PNG path gives RGBA32 for this texture.
  EXPECT_EQ(jpeg->format(), TextureFormat::RGB24);

  std::string error;
  // These opening bytes match neither signature, so there is no decoder to hand the data to, and
  // the error must still be filled in.
  EXPECT_FALSE(DecodeImage(Bytes{'B', 'M', 1, 2, 3, 4}, &error).has_value());
  EXPECT_FALSE(error.empty());
}

// googletest builds a new fixture object for each test, so each one works with its own TempDir.
class ImageFiles : public ::testing::Test {
protected:
  // Binary mode keeps line-ending translation away from image bytes. A file that cannot be opened
  // gives an empty list and no failure of its own.
  static Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  engine::testing::TempDir dir_{"image-codec"};
};

TEST_F(ImageFiles, SavedPngLoadsBackNamedAfterTheFile) {
  const Texture texture = MakePattern(9, 4, TextureFormat::RGBA32, 7);
  const auto path = dir_ / "shot.png";
  std::string error;
  ASSERT_TRUE(SavePng(path, texture, &error)) << error;
  // The file must hold exactly what the encoder returns for the same texture, with nothing added
  // by the save.
  EXPECT_EQ(ReadFile(path), EncodePng(texture));
  // Counts the directory entries; the one expected is the saved picture itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1)
      << "no partial file is left beside it";

  const std::optional<Texture> loaded = LoadImageFile(path, &error);
  ASSERT_TRUE(loaded.has_value()) << error;
  EXPECT_EQ(loaded->name(), "shot");
  ExpectSamePixels(texture, *loaded);
}

TEST_F(ImageFiles, LoadsJpegFilesWhateverTheirExtension) {
  const Texture texture = MakeGradient(64, 48);
  const auto path = dir_ / "photo.png";
  {
    const Bytes jpeg = EncodeJpeg(texture, 90);
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before it is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  }
  std::string error;
  const std::optional<Texture> loaded = LoadImageFile(path, &error);
  ASSERT_TRUE(loaded.has_value()) << error;
  EXPECT_EQ(loaded->format(), TextureFormat::RGB24);
  // The colour check shows that the content was decoded as JPEG despite the .png name.
  EXPECT_LT(MeanColourError(texture, *loaded), 2.0);
}

TEST_F(ImageFiles, FailuresAreReportedWithThePath) {
  std::string error;
  EXPECT_FALSE(LoadImageFile(dir_ / "missing.png", &error).has_value());
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

  const auto garbage = dir_ / "garbage.png";
  std::ofstream(garbage, std::ios::binary) << "not an image at all";
  // Cleared between the steps so that each search sees only the message of its own call.
  error.clear();
  EXPECT_FALSE(LoadImageFile(garbage, &error).has_value());
  EXPECT_NE(error.find("garbage.png"), std::string::npos) << error;

  error.clear();
  // The parent folder does not exist and saving does not create it, so the write itself fails
  // although the texture can be encoded.
  EXPECT_FALSE(SavePng(dir_ / "no-such-dir" / "out.png", MakeGradient(4, 4), &error));
  EXPECT_NE(error.find("out.png"), std::string::npos) << error;
}

TEST_F(ImageFiles, AFailedSaveLeavesTheOldFileAlone) {
  const auto path = dir_ / "keep.png";
  const Texture texture = MakePattern(3, 3, TextureFormat::RGBA32, 8);
  ASSERT_TRUE(SavePng(path, texture));
  // Taken before the failing save, so the comparison at the end is with the bytes on disk and not
  // with a fresh encoding.
  const Bytes before = ReadFile(path);

  std::string error;
  // A compressed texture cannot be encoded, so the save fails with no new content to write;
  // opening or emptying the target before encoding would lose the old picture.
  EXPECT_FALSE(SavePng(path, Texture(4, 4, TextureFormat::ETC2_RGBA8), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFile(path), before);
}

}  // namespace
}  // namespace engine

// Inputs the fuzz target found (fuzz/regressions/fuzz_image): each is decoded
// or refused without using the memory its header asks for.
TEST(ImageCodecRegressions, FuzzFindingsAreRefusedCheaply) {
  // The source folder comes from a macro the build must define, so the test does not depend on the
  // directory it is started from.
  const std::filesystem::path folder = std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "fuzz/regressions/fuzz_image";
  // Stops here if the folder is absent, since the directory iterator would throw.
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  // A file added to the folder is picked up without a change here, but it must be one that gets
  // refused: an input that decodes would fail this loop.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto texture = engine::DecodeImage(data, &error);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(error.empty());
  }
  // 219 bytes of JPEG declaring a picture of gigabytes.
  std::ifstream bomb(folder / "jpeg-declares-gigabytes.jpg", std::ios::binary);
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(bomb)), std::istreambuf_iterator<char>());
  std::string error;
  EXPECT_FALSE(engine::DecodeImage(data, &error));
  // The message has the decoded size in the middle, so its beginning and its end are checked
  // separately. They also show that the memory limit refused the file, and not some later decoding
  // error.
  EXPECT_EQ(error.rfind("invalid JPEG data: the image is ", 0), 0u) << error;
  EXPECT_NE(error.find(" MiB decoded, more than the 64 MiB a picture may take"), std::string::npos) << error;
}
