/*
 * Checks how Texture stores, converts, releases and rebuilds its pixels. Most tests start from a
 * small texture whose pixel values are derived from their coordinates, so a misplaced read or
 * write shows up as a wrong value, and the same formula gives the expected result. Later tests
 * give the texture a callback that makes its pixels on demand, and count the calls to tell kept
 * pixels from rebuilt ones. The order of calls matters there: uploading, releasing the CPU copy
 * and writing each change which data a later read can still find.
 */
#include "engine/render/texture.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A 3 x 2 texture whose pixel (x, y) is {x, y, 10 * x + y, 200}, so any pixel tells where it is.
Texture MakeLabelledTexture(TextureFormat format = TextureFormat::RGBA32) {
  Texture texture(3, 2, format);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      texture.SetPixel(x, y,
                       Rgba8{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                             static_cast<std::uint8_t>(10 * x + y), 200});
    }
  }
  return texture;
}

// Repeats the formula of the labelled texture as an expected value; Label(2, 1) is {2, 1, 21,
// 200}.
Rgba8 Label(int x, int y) {
  return Rgba8{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(10 * x + y), 200};
}

TEST(TextureFormat, NamesAndCompression) {
  struct Case {
    TextureFormat format;
    const char* name;
    bool compressed;
  };
  for (const Case& c :
       {Case{TextureFormat::RGBA32, "RGBA32", false}, Case{TextureFormat::ARGB32, "ARGB32", false},
        Case{TextureFormat::RGB24, "RGB24", false}, Case{TextureFormat::ETC2_RGBA8, "ETC2_RGBA8", true}}) {
    EXPECT_EQ(TextureFormatName(c.format), c.name);
    EXPECT_EQ(IsCompressedFormat(c.format), c.compressed) << c.name;
  }
}

TEST(TextureFormat, RawDataSizes) {
  EXPECT_EQ(pixelByteCount(TextureFormat::RGBA32, 5, 3), 60u);
  EXPECT_EQ(pixelByteCount(TextureFormat::ARGB32, 5, 3), 60u);
  // 5 * 3 * 3 = 45, so rows are packed without padding; aligning each 15-byte row to 4 bytes would
  // give 48.
  EXPECT_EQ(pixelByteCount(TextureFormat::RGB24, 5, 3), 45u);
  // ETC2 rounds each side up to whole 4 x 4 blocks of 16 bytes.
  EXPECT_EQ(pixelByteCount(TextureFormat::ETC2_RGBA8, 5, 3), 2u * 1u * 16u);
  EXPECT_EQ(pixelByteCount(TextureFormat::ETC2_RGBA8, 8, 8), 4u * 16u);
  // A negative side counts as no pixels, instead of letting -4 * 3 * 4 turn into a huge unsigned
  // size.
  EXPECT_EQ(pixelByteCount(TextureFormat::RGBA32, -4, 3), 0u);
}

TEST(Texture, NewTextureIsClearedAndReadable) {
  const Texture rgba(4, 3);
  EXPECT_EQ(rgba.width(), 4);
  EXPECT_EQ(rgba.height(), 3);
  EXPECT_EQ(rgba.format(), TextureFormat::RGBA32);
  EXPECT_TRUE(rgba.isReadable());
  EXPECT_EQ(rgba.revision(), 0u);
  ASSERT_EQ(rgba.pixels().size(), 12u);
  for (const Rgba8& p : rgba.pixels()) {
    EXPECT_EQ(p, (Rgba8{0, 0, 0, 0}));
  }

  // RGB24 has no alpha to store, so a cleared pixel reads as opaque black, where RGBA32 gives
  // transparent black.
  const Texture rgb(2, 2, TextureFormat::RGB24);
  for (const Rgba8& p : rgb.pixels()) {
    EXPECT_EQ(p, (Rgba8{0, 0, 0, 255}));
  }
}

TEST(Texture, PixelXYSitsAtIndexXPlusWidthTimesY) {
  const Texture texture = MakeLabelledTexture();
  const auto pixels = texture.pixels();
  ASSERT_EQ(pixels.size(), 6u);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Rows follow one another from y = 0, so (2, 1) sits at 2 + 3 * 1 = 5, the last of the six.
      EXPECT_EQ(pixels[static_cast<std::size_t>(x + 3 * y)], Label(x, y)) << x << "," << y;
      EXPECT_EQ(texture.GetPixel(x, y), Label(x, y));
    }
  }
}

TEST(Texture, OutOfRangeCoordinatesClampToTheEdge) {
  struct Case {
    int x, y;
    int expectedX, expectedY;
  };
  // Each row holds the coordinates asked for and the pixel they must land on. x is limited to 0..2
  // and y to 0..1 independently, so (-5, 9) becomes (0, 1). The INT_MIN and INT_MAX rows catch
  // index arithmetic that overflows before the clamp.
  const Case cases[] = {
      {-1, 0, 0, 0},
      {3, 1, 2, 1},
      {1, -7, 1, 0},
      {1, 2, 1, 1},
      {-5, 9, 0, 1},
      {INT_MIN, INT_MAX, 0, 1},
      {INT_MAX, INT_MIN, 2, 0},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh texture, since a marker left by an earlier case would be counted
    // again below.
    Texture texture = MakeLabelledTexture();
    EXPECT_EQ(texture.GetPixel(c.x, c.y), Label(c.expectedX, c.expectedY)) << c.x << "," << c.y;

    // No label can equal the marker, because every label has alpha 200.
    const Rgba8 marker{99, 98, 97, 96};
    EXPECT_TRUE(texture.SetPixel(c.x, c.y, marker));
    EXPECT_EQ(texture.GetPixel(c.expectedX, c.expectedY), marker) << c.x << "," << c.y;
    int changed = 0;
    for (const Rgba8& p : texture.pixels()) {
      changed += p == marker ? 1 : 0;
    }
    EXPECT_EQ(changed, 1) << "a clamped write touches only the edge pixel";
  }
}

TEST(Texture, SizesAreClampedAndEmptyTexturesAreSafe) {
  // Only the negative side becomes 0; the height stays 5, and 0 * 5 leaves no pixels.
  const Texture negative(-3, 5);
  EXPECT_EQ(negative.width(), 0);
  EXPECT_EQ(negative.height(), 5);
  EXPECT_TRUE(negative.pixels().empty());

  const Texture wide(Texture::kMaxSize + 10, 1);
  EXPECT_EQ(wide.width(), Texture::kMaxSize);

  Texture empty;
  EXPECT_EQ(empty.width(), 0);
  // With no edge pixel to clamp to, a read gives a default Rgba8 and a write reports false.
  EXPECT_EQ(empty.GetPixel(0, 0), (Rgba8{}));
  EXPECT_EQ(empty.GetPixel(-1, 7), (Rgba8{}));
  EXPECT_FALSE(empty.SetPixel(0, 0, Rgba8{1, 2, 3, 4}));
  // Setting no pixels succeeds here because the count matches: zero given, zero held.
  EXPECT_TRUE(empty.pixels({}));
}

TEST(Texture, FloatColoursAreClampedAndRounded) {
  Texture texture(2, 1);
  EXPECT_TRUE(texture.SetPixel(0, 0, glm::vec4(1.0f, 0.5f, -0.2f, 7.0f)));
  // 0.5 * 255 = 127.5 rounds up to 128, while -0.2 and 7.0 are first limited to 0 and 1.
  EXPECT_EQ(texture.GetPixel(0, 0), (Rgba8{255, 128, 0, 255}));

  EXPECT_TRUE(texture.SetPixel(1, 0, glm::vec4(NAN, 0.2f, 0.998f, 0.001f)));
  // NaN is stored as 0. The others round to the nearest byte: 0.2 gives 51, 0.998 gives 254.49 and
  // so 254, and 0.001 gives 0.255 and so 0.
  EXPECT_EQ(texture.GetPixel(1, 0), (Rgba8{0, 51, 254, 0}));

  const glm::vec4 read = texture.GetPixelColor(0, 0);
  EXPECT_FLOAT_EQ(read.r, 1.0f);
  // Reading divides the stored byte by 255, so the 0.5 written above comes back as about 0.502.
  EXPECT_FLOAT_EQ(read.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(read.b, 0.0f);
  EXPECT_FLOAT_EQ(read.a, 1.0f);

  // Every byte survives the trip through a float.
  for (int v = 0; v < 256; ++v) {
    // The loop counter is an int because a byte would wrap from 255 to 0 and the loop would never
    // end.
    const auto byte = static_cast<std::uint8_t>(v);
    EXPECT_EQ(ToRgba8(ToColor(Rgba8{byte, byte, byte, byte})), (Rgba8{byte, byte, byte, byte}));
  }
}

TEST(Texture, Rgb24KeepsNoAlpha) {
  Texture texture(2, 1, TextureFormat::RGB24);
  texture.SetPixel(0, 0, Rgba8{1, 2, 3, 4});
  EXPECT_EQ(texture.GetPixel(0, 0), (Rgba8{1, 2, 3, 255}));

  // Setting the whole array drops alpha just as a single write does, whether it was 0 or 128.
  const std::vector<Rgba8> pixels = {{5, 6, 7, 0}, {8, 9, 10, 128}};
  EXPECT_TRUE(texture.pixels(pixels));
  EXPECT_EQ(texture.GetPixel(0, 0), (Rgba8{5, 6, 7, 255}));
  EXPECT_EQ(texture.GetPixel(1, 0), (Rgba8{8, 9, 10, 255}));
}

TEST(Texture, SetPixelsOfTheWrongSizeChangesNothing) {
  Texture texture = MakeLabelledTexture();
  // A 3 x 2 texture needs exactly six pixels, so these miss by one on either side.
  const std::vector<Rgba8> tooFew(5, Rgba8{1, 1, 1, 1});
  const std::vector<Rgba8> tooMany(7, Rgba8{1, 1, 1, 1});
  EXPECT_FALSE(texture.pixels(tooFew));
  EXPECT_FALSE(texture.pixels(tooMany));
  EXPECT_EQ(texture.GetPixel(2, 1), Label(2, 1));

  const std::vector<Rgba8> exact(6, Rgba8{1, 2, 3, 4});
  EXPECT_TRUE(texture.pixels(exact));
  EXPECT_EQ(texture.GetPixel(2, 1), (Rgba8{1, 2, 3, 4}));
}

TEST(Texture, RawDataFollowsTheFormatsByteOrder) {
  // All eight channel values differ, so any swapped or shifted byte changes the result.
  const std::vector<Rgba8> pixels = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  struct Case {
    TextureFormat format;
    std::vector<std::uint8_t> raw;
  };
  // ARGB32 moves alpha to the front, turning {1, 2, 3, 4} into 4, 1, 2, 3; RGB24 leaves alpha out
  // and needs six bytes rather than eight.
  const Case cases[] = {
      {TextureFormat::RGBA32, {1, 2, 3, 4, 5, 6, 7, 8}},
      {TextureFormat::ARGB32, {4, 1, 2, 3, 8, 5, 6, 7}},
      {TextureFormat::RGB24, {1, 2, 3, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    Texture texture(2, 1, c.format);
    texture.pixels(pixels);
    EXPECT_EQ(texture.pixelBytes(), c.raw) << TextureFormatName(c.format);

    Texture loaded(2, 1, c.format);
    EXPECT_TRUE(loaded.SetPixelBytes(c.raw));
    EXPECT_EQ(loaded.pixelBytes(), c.raw);
    // Compares with the first texture rather than with the input, because RGB24 reads back alpha
    // 255 where the input had 8.
    EXPECT_EQ(loaded.GetPixel(1, 0), texture.GetPixel(1, 0));

    // One byte short must be refused as a whole, leaving the bytes loaded before in place.
    std::vector<std::uint8_t> wrongSize = c.raw;
    wrongSize.pop_back();
    EXPECT_FALSE(loaded.SetPixelBytes(wrongSize));
    EXPECT_EQ(loaded.pixelBytes(), c.raw);
  }
}

TEST(Texture, CompressedTextureHoldsBlocksAndNoPixels) {
  Texture texture(5, 3, TextureFormat::ETC2_RGBA8);
  EXPECT_TRUE(texture.isReadable());
  // 5 x 3 pixels take 2 x 1 blocks of 16 bytes, which start as 32 zero bytes.
  EXPECT_EQ(texture.pixelBytes(), std::vector<std::uint8_t>(32, 0));
  EXPECT_TRUE(texture.pixels().empty());
  EXPECT_EQ(texture.GetPixel(0, 0), (Rgba8{}));
  EXPECT_FALSE(texture.SetPixel(0, 0, Rgba8{1, 2, 3, 4}));
  // Fifteen is the right count for 5 x 3, so the refusal comes from the format and not from the
  // size.
  EXPECT_FALSE(texture.pixels(std::vector<Rgba8>(15)));

  // The values run from 0 to 31 * 7 = 217, so they fit in a byte and no two are alike; a shifted
  // or repeated block would show.
  std::vector<std::uint8_t> blocks(32);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    blocks[i] = static_cast<std::uint8_t>(i * 7);
  }
  // One whole block is still too little: the data must cover both.
  EXPECT_FALSE(texture.SetPixelBytes(std::vector<std::uint8_t>(16)));
  EXPECT_TRUE(texture.SetPixelBytes(blocks));
  EXPECT_EQ(texture.pixelBytes(), blocks);
  const auto upload = texture.UploadData();
  ASSERT_EQ(upload.size(), blocks.size());
  EXPECT_EQ(static_cast<std::uint8_t>(upload[31]), blocks[31]);
}

TEST(Texture, ApplyCountsRevisionsAndCanEndReadability) {
  Texture texture = MakeLabelledTexture();
  texture.Upload();
  texture.Upload();
  EXPECT_EQ(texture.revision(), 2u);
  EXPECT_TRUE(texture.isReadable());

  // Giving up readability still counts as an upload, so the revision rises. From here on, pixel
  // reads return defaults or nothing and writes are refused.
  texture.Upload(true);
  EXPECT_EQ(texture.revision(), 3u);
  EXPECT_FALSE(texture.isReadable());
  EXPECT_EQ(texture.GetPixel(1, 1), (Rgba8{}));
  EXPECT_FALSE(texture.SetPixel(1, 1, Rgba8{1, 2, 3, 4}));
  EXPECT_TRUE(texture.pixels().empty());
  EXPECT_TRUE(texture.pixelBytes().empty());
  // 24 bytes is the correct size for 3 x 2 RGBA32, so it is the lost readability that causes the
  // refusal.
  EXPECT_FALSE(texture.SetPixelBytes(std::vector<std::uint8_t>(24)));

  // The backend still finds the applied pixels until it has uploaded them.
  const auto upload = texture.UploadData();
  ASSERT_EQ(upload.size(), 6u * 4u);
  // Pixel (2, 1) has index 5 and blue is its third byte, so this looks at byte 22, which holds 21.
  EXPECT_EQ(static_cast<std::uint8_t>(upload[4 * 5 + 2]), Label(2, 1).b);
  // Must come after the upload data is read: this texture is neither readable nor backed by a
  // source, so the release drops its last pixels.
  texture.ReleaseCpuCopy();
  EXPECT_TRUE(texture.UploadData().empty());

  // Gives the texture new, readable storage. The revision stays at 3 instead of starting over, so
  // the count never goes back.
  texture.Reinitialize(2, 2);
  EXPECT_TRUE(texture.isReadable());
  EXPECT_EQ(texture.width(), 2);
  EXPECT_EQ(texture.pixels().size(), 4u);
  EXPECT_EQ(texture.revision(), 3u);
}

TEST(Texture, ReleaseCpuCopyKeepsReadableData) {
  Texture texture = MakeLabelledTexture();
  texture.Upload();
  // Unlike the non-readable case above, the release must leave the pixels alone, as nothing could
  // make them again.
  texture.ReleaseCpuCopy();
  EXPECT_EQ(texture.GetPixel(2, 1), Label(2, 1));
}

// A 3 x 2 texture whose pixels come from a source that counts how often it ran.
Texture FromCountingSource(int& made) {
  // The source keeps a reference to the counter and runs long after this function returns, so the
  // caller's variable must outlive the texture's use.
  Texture texture;
  texture.name("counted");
  texture.ReinitializeFromSource(3, 2, TextureFormat::RGBA32, false, [&made](std::vector<Rgba8>& pixels, std::string&) {
    ++made;
    const Texture labelled = MakeLabelledTexture();
    pixels.assign(labelled.pixels().begin(), labelled.pixels().end());
    return true;
  });
  return texture;
}

TEST(Texture, PixelsFromASourceAreMadeWhenFirstNeededAndAgainOnceDropped) {
  int made = 0;
  Texture texture = FromCountingSource(made);
  // The size is known from the arguments, without running the source.
  EXPECT_EQ(texture.width(), 3);
  EXPECT_FALSE(texture.holdsPixels());
  EXPECT_EQ(made, 0);

  // The first read runs the source; the two calls after it use the pixels that were kept.
  EXPECT_EQ(texture.GetPixel(2, 1), Label(2, 1));
  EXPECT_EQ(texture.pixels().size(), 6u);
  EXPECT_EQ(texture.UploadData().size(), 6u * 4u);
  EXPECT_EQ(made, 1) << "made once, then kept";

  // These pixels can be dropped even though the texture is readable, because the source can make
  // them again, as the next read does.
  texture.ReleaseCpuCopy();
  EXPECT_FALSE(texture.holdsPixels());
  EXPECT_EQ(texture.pixelBytes().size(), 6u * 4u);
  EXPECT_EQ(made, 2);
}

TEST(Texture, WritingAPixelMakesTheTexturesOwnCopyTheOnlyOne) {
  struct Case {
    const char* name;
    std::function<bool(Texture&)> write;
    Rgba8 expectedAt21;
  };
  const Rgba8 green{0, 255, 0, 255};
  const std::vector<Rgba8> allGreen(6, green);
  const std::vector<std::uint8_t> greenBytes = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255,
                                                0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  // SetPixel replaces one pixel, so (2, 1) must still show the label made by the source; the other
  // two replace everything, so it turns green.
  const Case cases[] = {
      {"SetPixel", [&](Texture& t) { return t.SetPixel(0, 0, green); }, Label(2, 1)},
      {"pixels", [&](Texture& t) { return t.pixels(allGreen); }, green},
      {"SetPixelBytes", [&](Texture& t) { return t.SetPixelBytes(greenBytes); }, green},
  };
  for (const Case& c : cases) {
    int made = 0;
    Texture texture = FromCountingSource(made);
    ASSERT_TRUE(c.write(texture)) << c.name;
    // After a write the source no longer describes the pixels. If it stayed, the release below
    // would drop the edit and the next read would bring the labels back.
    EXPECT_FALSE(texture.hasPixelSource()) << c.name;
    texture.ReleaseCpuCopy();
    EXPECT_EQ(texture.GetPixel(0, 0), green) << c.name << ": the written pixels are kept";
    EXPECT_EQ(texture.GetPixel(2, 1), c.expectedAt21) << c.name;
    // SetPixel needs one run to fill the other five pixels, while a full replacement can do
    // without; a second run would mean that the written pixels had been lost.
    EXPECT_LE(made, 1) << c.name;
  }
}

TEST(Texture, ASourceThatFailsIsSaidOnceAndLeavesThePixelsBlack) {
  LogCapture log;
  Texture texture;
  texture.name("lost");
  int tries = 0;
  texture.ReinitializeFromSource(2, 2, TextureFormat::RGB24, true, [&tries](std::vector<Rgba8>&, std::string& error) {
    ++tries;
    error = "the file is gone";
    return false;
  });
  EXPECT_EQ(texture.GetPixel(1, 1), (Rgba8{0, 0, 0, 255}));
  // A failed source is not tried again: even after a release, the next read gives four black
  // pixels without another call or log message.
  texture.ReleaseCpuCopy();
  EXPECT_EQ(texture.pixels().size(), 4u);
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(log.messages(), std::vector<std::string>{"Texture \"lost\": the file is gone"});
}

TEST(Texture, ANonReadableTextureWithASourceRefusesWritesAndKeepsItsSource) {
  int made = 0;
  Texture texture = FromCountingSource(made);
  texture.Upload(true);
  // The refusal has to come before the source is given up, or a failed write would cost the
  // texture its pixels.
  EXPECT_FALSE(texture.SetPixel(0, 0, Rgba8{1, 2, 3, 4}));
  EXPECT_TRUE(texture.hasPixelSource());
  EXPECT_EQ(texture.UploadData().size(), 6u * 4u) << "a backend can still upload it";
  EXPECT_EQ(made, 1);
}

TEST(Texture, ReinitializeChangesSizeAndFormat) {
  Texture texture = MakeLabelledTexture();
  texture.name("atlas");
  // Size, format and mip chain are replaced and the old labels cleared, but the name stays.
  texture.Reinitialize(4, 1, TextureFormat::RGB24, false);
  EXPECT_EQ(texture.width(), 4);
  EXPECT_EQ(texture.height(), 1);
  EXPECT_EQ(texture.format(), TextureFormat::RGB24);
  EXPECT_FALSE(texture.mipChain());
  EXPECT_EQ(texture.name(), "atlas");
  for (const Rgba8& p : texture.pixels()) {
    EXPECT_EQ(p, (Rgba8{0, 0, 0, 255}));
  }
  texture.Reinitialize(8, 8, TextureFormat::ETC2_RGBA8, true);
  EXPECT_EQ(texture.pixelBytes().size(), 64u);
}

TEST(Texture, ReinitializeWithPixelsTakesThemOrFallsBackToBlack) {
  const std::vector<Rgba8> image = {{1, 2, 3, 4},     {5, 6, 7, 8},     {9, 10, 11, 12},
                                    {13, 14, 15, 16}, {17, 18, 19, 20}, {21, 22, 23, 24}};
  struct Case {
    const char* what;
    int width, height;
    TextureFormat format;
    std::size_t count;
    bool taken;
  };
  const Case cases[] = {
      {"RGBA32 with width * height pixels", 3, 2, TextureFormat::RGBA32, 6, true},
      {"RGB24 keeps no alpha", 2, 3, TextureFormat::RGB24, 6, true},
      {"too few pixels", 3, 2, TextureFormat::RGBA32, 5, false},
      {"too many pixels", 2, 2, TextureFormat::RGBA32, 6, false},
      {"a compressed format has no pixels to take", 4, 4, TextureFormat::ETC2_RGBA8, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts out labelled and non-readable, so the checks below also show that readability returns
    // and that no old pixel survives a rejected image.
    Texture texture = MakeLabelledTexture();
    texture.name("atlas");
    texture.Upload(true);
    texture.Reinitialize(c.width, c.height, c.format, false,
                         std::vector<Rgba8>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(c.count)));
    // Stays in its cleared state when the pixels are not taken, so one comparison of bytes serves
    // both outcomes.
    Texture expected(c.width, c.height, c.format, false);
    if (c.taken) {
      // Turns the index back into coordinates: with width 3, i = 5 is pixel (2, 1).
      for (int i = 0; i < c.width * c.height; ++i)
        expected.SetPixel(i % c.width, i / c.width, image[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(texture.width(), c.width);
    EXPECT_EQ(texture.height(), c.height);
    EXPECT_EQ(texture.format(), c.format);
    EXPECT_FALSE(texture.mipChain());
    EXPECT_EQ(texture.name(), "atlas");
    EXPECT_TRUE(texture.isReadable());
    EXPECT_EQ(texture.pixelBytes(), expected.pixelBytes());
  }
}

TEST(Texture, MipmapCount) {
  struct Case {
    int width, height;
    bool mipChain;
    int count;
  };
  // The larger side is halved, rounding down, until it reaches 1: 5, 2, 1 makes three levels, and
  // 257 gives nine just as 256 does. Without a mip chain, or with no pixels, the count is 1.
  for (const Case& c : {Case{1, 1, true, 1}, Case{2, 1, true, 2}, Case{5, 3, true, 3}, Case{256, 64, true, 9},
                        Case{257, 64, true, 9}, Case{256, 256, false, 1}, Case{0, 0, true, 1}}) {
    EXPECT_EQ(Texture(c.width, c.height, TextureFormat::RGBA32, c.mipChain).mipmapCount(), c.count)
        << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace engine
