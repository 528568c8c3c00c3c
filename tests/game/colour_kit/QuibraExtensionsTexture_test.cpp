/*
 * Tests the picture helpers: Encode turns textures into bytes, HasAlpha judges transparency and
 * TakeScreenshot renders one camera. Encoded output is decoded and compared with the source
 * pixels, or compared byte for byte. For screenshots, a fake backend paints a picture computed
 * from the pixel position into whatever target the camera holds, so the returned texture can be
 * checked pixel by pixel and the camera's state examined afterwards.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/platform/image_codec.h"
#include "engine/render/camera.h"
#include "engine/render/null/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/testing/headless_world.h"

namespace {

using engine::Rgba8;
using engine::Texture;
using engine::TextureFormat;

constexpr engine::LogLevel kInfo = engine::LogLevel::Info;

// A picture with every channel varying, alpha included, so a swapped channel or
// a flipped row shows.
Texture Pattern(int width, int height, TextureFormat format) {
  Texture texture(width, height, format, false);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // For the 13 x 7 picture used below no channel wraps: the largest colour values are 84, 66
      // and 72, and alpha goes down from 255 to 237.
      texture.SetPixel(x, y,
                       Rgba8{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                             static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(255 - x - y)});
    }
  }
  return texture;
}

// Starting rfind at position 0 allows a match only there, so this is a starts-with test.
bool LoggedAnyTextureFormat(const engine::LogCapture& log) {
  for (const std::string& m : log.messages())
    if (m.rfind("texture.format = ", 0) == 0) return true;
  return false;
}

TEST(QuibraEncode, ThirtyTwoBitTexturesBecomeLosslessPngs) {
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32}) {
    SCOPED_TRACE(std::string(engine::TextureFormatName(format)));
    // A new capture for each format, in place before Encode runs, keeps one format's messages out
    // of the other's check.
    engine::LogCapture log;
    const Texture source = Pattern(13, 7, format);
    const std::vector<std::uint8_t> bytes = QuibraExtensions::Encode(source);
    std::string error;
    const auto decoded = engine::DecodePng(bytes, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 13);
    EXPECT_EQ(decoded->height(), 7);
    const auto got = decoded->pixels();
    const auto want = source.pixels();
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin(), want.end()));
    EXPECT_FALSE(LoggedAnyTextureFormat(log));
  }
}

TEST(QuibraEncode, OtherUncompressedFormatsBecomeQuality80Jpegs) {
  engine::LogCapture log;
  Texture source(64, 48, TextureFormat::RGB24, false);
  // The factors keep each ramp below 256, at most 63 * 4 = 252 and 47 * 5 = 235. A wrap would put
  // a sharp edge in the picture, which JPEG reproduces poorly.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      source.SetPixel(x, y, Rgba8{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128, 255});

  const std::vector<std::uint8_t> bytes = QuibraExtensions::Encode(source);
  EXPECT_TRUE(log.Contains(kInfo, "texture.format = RGB24"));
  EXPECT_EQ(bytes, engine::EncodeJpeg(source, 80));
  // Another quality must give other bytes, or the match with 80 would prove nothing about the
  // setting.
  EXPECT_NE(bytes, engine::EncodeJpeg(source, 90));
  std::string error;
  const auto decoded = engine::DecodeJpeg(bytes, &error);
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->width(), 64);
  ASSERT_EQ(decoded->height(), 48);
  int worst = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgba8 a = source.GetPixel(x, y), b = decoded->GetPixel(x, y);
      // Keeps the largest error of a single colour channel; alpha is left out, as JPEG stores
      // none.
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  }
  EXPECT_LE(worst, 10) << "a smooth gradient survives quality 80 closely, rows not flipped";
}

TEST(QuibraEncode, Etc2TexturesGiveTheirRawBlocks) {
  engine::LogCapture log;
  Texture source(8, 4, TextureFormat::ETC2_RGBA8, false);
  std::vector<std::uint8_t> blocks(engine::pixelByteCount(TextureFormat::ETC2_RGBA8, 8, 4));
  // An 8 x 4 picture is two 4 x 4 blocks of 16 bytes. Since 37 is odd, the 32 values all differ,
  // so a moved or dropped byte shows.
  for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<std::uint8_t>(i * 37 + 1);
  ASSERT_TRUE(source.SetPixelBytes(blocks));
  EXPECT_EQ(QuibraExtensions::Encode(source), blocks);
  EXPECT_TRUE(log.Contains(kInfo, "texture.format = ETC2_RGBA8"));
  EXPECT_EQ(log.messages().size(), 1u);
}

// 100 x 100 pixels: transparency counts from 11 pixels on (more than one in a thousand).
TEST(QuibraHasAlpha, NeedsMoreThanOnePixelInAThousand) {
  struct Case {
    TextureFormat format;
    int translucent;
    std::uint8_t alpha;
    bool expected;
  };
  // Ten of 10000 pixels is exactly one in a thousand and not enough; eleven is. Alpha 254 already
  // counts as translucent, and RGB24 gives false even with 11 pixels set to alpha 0.
  const Case cases[] = {
      {TextureFormat::RGBA32, 0, 0, false},  {TextureFormat::RGBA32, 10, 0, false},
      {TextureFormat::RGBA32, 11, 0, true},  {TextureFormat::RGBA32, 11, 254, true},
      {TextureFormat::ARGB32, 10, 0, false}, {TextureFormat::ARGB32, 11, 0, true},
      {TextureFormat::RGB24, 11, 0, false},
  };
  for (const Case& c : cases) {
    Texture texture(100, 100, c.format, false);
    // All pixels start opaque. The loop below steps back 613 at a time from index 9999, so the
    // eleventh pixel is 9999 - 10 * 613 = 3869, still in range and with no index repeated.
    std::vector<Rgba8> pixels(100 * 100, Rgba8{10, 20, 30, 255});
    // Spread out, the last one at the very end, so no early exit can miss it.
    for (int i = 0; i < c.translucent; ++i) pixels[pixels.size() - 1 - static_cast<std::size_t>(i) * 613].a = c.alpha;
    ASSERT_TRUE(texture.pixels(pixels));
    EXPECT_EQ(QuibraExtensions::HasAlpha(texture), c.expected)
        << engine::TextureFormatName(c.format) << " with " << c.translucent << " at alpha " << int(c.alpha);
  }
}

TEST(QuibraHasAlpha, SmallAndCompressedTextures) {
  Texture one(1, 1, TextureFormat::RGBA32, false);
  // One pixel of one is far over the threshold, while the empty texture below has nothing to
  // count.
  one.SetPixel(0, 0, Rgba8{1, 2, 3, 200});
  EXPECT_TRUE(QuibraExtensions::HasAlpha(one));
  EXPECT_FALSE(QuibraExtensions::HasAlpha(Texture(0, 0)));
  EXPECT_FALSE(QuibraExtensions::HasAlpha(Texture(8, 8, TextureFormat::ETC2_RGBA8, false)));
}

// Draws nothing; fills the target of each camera it is handed with a known
// picture, and remembers what it was given.
class PaintingBackend : public engine::RenderBackend {
public:
  void Draw(const engine::DrawList& list) override {
    ++draws;
    cameras = list.cameras;
    for (engine::Camera* camera : list.cameras) {
      const auto& target = camera->targetTexture();
      if (!target) continue;
      // Only a weak reference is kept, so the test can see whether TakeScreenshot let go of its
      // target.
      seenTarget = target;
      depthBits = target->depthBits();
      for (int y = 0; y < target->height(); ++y)
        for (int x = 0; x < target->width(); ++x)
          target->pixels()[static_cast<std::size_t>(x + target->width() * y)] = Paint(x, y);
    }
  }
  static Rgba8 Paint(int x, int y) {
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 77, static_cast<std::uint8_t>(x ^ y)};
  }

  int draws = 0;
  std::vector<engine::Camera*> cameras;
  std::weak_ptr<engine::RenderTarget> seenTarget;
  int depthBits = 0;
};

class QuibraScreenshotTest : public ::testing::Test {
protected:
  engine::Camera& MakeCamera(const char* name) { return w.Create(name).Attach<engine::Camera>(); }

  // Both backends are declared before the world and so are destroyed after it: the raw pointer
  // given to the render system stays valid as long as the world lives.
  PaintingBackend painter;
  engine::NullRenderBackend null;
  engine::testing::HeadlessWorld w;
};

TEST_F(QuibraScreenshotTest, RendersTheCameraAloneIntoATemporaryTarget) {
  engine::RenderSystem::Of(w.world()).backend(&painter);
  engine::Camera& other = MakeCamera("Other");
  engine::Camera& eye = MakeCamera("Eye");
  // Its size differs from the 40 x 40 screenshot, so painting into this target instead of a
  // temporary one could not pass the checks below.
  auto ownTarget = std::make_shared<engine::RenderTarget>(4, 4);
  eye.targetTexture(ownTarget);

  const Texture shot = QuibraExtensions::TakeScreenshot(eye, 40);
  EXPECT_EQ(painter.draws, 1);
  EXPECT_EQ(painter.cameras, std::vector<engine::Camera*>{&eye});
  EXPECT_EQ(painter.depthBits, 24);
  EXPECT_TRUE(painter.seenTarget.expired()) << "the temporary target is released";
  EXPECT_EQ(eye.targetTexture(), ownTarget) << "the camera's own target comes back";
  EXPECT_EQ(other.targetTexture(), nullptr);

  EXPECT_EQ(shot.width(), 40);
  EXPECT_EQ(shot.height(), 40);
  EXPECT_EQ(shot.format(), TextureFormat::RGBA32);
  EXPECT_FALSE(shot.mipChain());
  EXPECT_GE(shot.revision(), 1u) << "applied";
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(shot.GetPixel(x, y), PaintingBackend::Paint(x, y)) << x << "," << y;
}

TEST_F(QuibraScreenshotTest, WithNothingThatDrawsThePictureStaysCleared) {
  engine::Camera& eye = MakeCamera("Eye");
  // The test has set no backend yet, and without a size argument the picture is 128 x 128.
  const Texture unrendered = QuibraExtensions::TakeScreenshot(eye);
  EXPECT_EQ(unrendered.width(), 128);
  EXPECT_EQ(unrendered.height(), 128);

  engine::RenderSystem::Of(w.world()).backend(&null);
  const Texture shot = QuibraExtensions::TakeScreenshot(eye, 16);
  // Only the second screenshot reached this backend, hence one frame with one camera.
  EXPECT_EQ(null.framesDrawn(), 1u);
  EXPECT_EQ(null.lastCameraCount(), 1u);
  EXPECT_EQ(eye.targetTexture(), nullptr);
  for (const Texture* t : {&unrendered, &shot}) {
    const auto pixels = t->pixels();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](Rgba8 p) { return p == Rgba8{}; }));
  }
  // A negative size yields an empty picture.
  EXPECT_EQ(QuibraExtensions::TakeScreenshot(eye, -3).width(), 0);
}

}  // namespace
