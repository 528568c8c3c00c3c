/*
 * Runs the GL layer against a real context: the test window must give one the backend accepts,
 * clears must come back as exact bytes, and a framebuffer must give its pixels alike to an array,
 * a Texture and a RenderTarget. Tests on GlTest each open their own 96 by 64 window, while the
 * check of SupportsBackend works on filled-in ContextInfo values and needs none. Tests that draw
 * or create framebuffers end by expecting no GL error left over.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/render/gl/framebuffer.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/render_target.h"
#include "engine/render/rgba8.h"
#include "engine/render/texture.h"
#include "gl_test_context.h"

namespace engine::gl {
namespace {

using testing::GlTest;

TEST_F(GlTest, OffscreenWindowHasAGlEs3Context) {
  const ContextInfo info = QueryContext();
  std::string error;
  EXPECT_TRUE(SupportsBackend(info, error)) << error;
  EXPECT_TRUE(info.es);
  EXPECT_GE(info.major, 3);
  EXPECT_FALSE(info.renderer.empty());
  EXPECT_EQ(window().drawableWidth(), 96);
  EXPECT_EQ(window().drawableHeight(), 64);
  // Nothing here sets Screen, so opening the window must have given it the drawable size.
  EXPECT_EQ(Screen::width(), 96);
  EXPECT_EQ(Screen::height(), 64);
}

TEST(GlContextCheck, RefusesWhatIsNotGlEs3) {
  struct Case {
    const char* what;
    ContextInfo info;
    bool ok;
  };
  // The 4.6 case has a major number above 3 and is still refused because es is false, so the
  // version alone cannot decide.
  const Case cases[] = {
      {"no context", {}, false},
      {"GL ES 2.0", {"OpenGL ES 2.0 Mesa", "", "", 2, 0, true}, false},
      {"desktop GL 4.6", {"4.6 Mesa", "", "", 4, 6, false}, false},
      {"GL ES 3.0", {"OpenGL ES 3.0", "", "", 3, 0, true}, true},
      {"GL ES 3.2", {"OpenGL ES 3.2 Mesa 22.3.6", "", "", 3, 2, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(SupportsBackend(c.info, error), c.ok);
    // A refusal must give a reason and an acceptance must leave the string empty.
    EXPECT_EQ(error.empty(), c.ok);
  }
}

TEST_F(GlTest, ClearOfTheWindowReadsBackAsTheColour) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 96, 64);
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  Rgba8 pixel;
  glReadPixels(40, 30, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
  // Half of 255 is 127.5, expected to be stored as 128.
  EXPECT_EQ(pixel, (Rgba8{255, 128, 0, 255}));
  EXPECT_EQ(TakeErrors(), "");
}

TEST_F(GlTest, FramebufferReadsBackBottomRowFirst) {
  std::string error;
  auto fb = Framebuffer::Create(8, 6, 24, error);
  ASSERT_NE(fb, nullptr) << error;
  fb->Bind();
  glViewport(0, 0, 8, 6);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Only the bottom two rows red.
  glEnable(GL_SCISSOR_TEST);
  // glClear heeds the scissor box but not the viewport, and GL counts rows from the bottom.
  glScissor(0, 0, 8, 2);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const auto pixels = fb->ReadBack();
  ASSERT_EQ(pixels.size(), 48u);
  EXPECT_EQ(pixels[0], (Rgba8{255, 0, 0, 255}));
  // A pixel's index is 8 * row + column: 16 starts row 2, the first blue one, and 47 is the top
  // right corner.
  EXPECT_EQ(pixels[8 * 2], (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(pixels[8 * 5 + 7], (Rgba8{0, 0, 255, 255}));

  // Size and format both differ from the framebuffer's, so ReadInto has to replace them.
  Texture texture(2, 2, TextureFormat::ETC2_RGBA8, false);
  const auto revision = texture.revision();
  fb->ReadInto(texture);
  EXPECT_EQ(texture.width(), 8);
  EXPECT_EQ(texture.height(), 6);
  EXPECT_EQ(texture.format(), TextureFormat::RGBA32);
  EXPECT_GT(texture.revision(), revision);
  EXPECT_EQ(texture.GetPixel(3, 1), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(texture.GetPixel(3, 4), (Rgba8{0, 0, 255, 255}));

  RenderTarget target(8, 6);
  EXPECT_TRUE(fb->ReadInto(target));
  EXPECT_EQ(target.GetPixel(0, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(target.GetPixel(7, 5), (Rgba8{0, 0, 255, 255}));
  // Unlike a texture, a target of another size is refused and keeps its pixels.
  RenderTarget otherSize(4, 4);
  EXPECT_FALSE(fb->ReadInto(otherSize));
  EXPECT_EQ(otherSize.GetPixel(0, 0), (Rgba8{}));
  EXPECT_EQ(TakeErrors(), "");
}

TEST_F(GlTest, FramebufferOfNoSizeIsRefusedWithAReason) {
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{20000, 4}}) {
    std::string error;
    EXPECT_EQ(Framebuffer::Create(w, h, 24, error), nullptr);
    EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
  }
  for (int depthBits : {0, 16, 24, 32}) {
    std::string error;
    auto fb = Framebuffer::Create(4, 4, depthBits, error);
    EXPECT_NE(fb, nullptr) << depthBits << ": " << error;
  }
  EXPECT_EQ(TakeErrors(), "");
}

}  // namespace
}  // namespace engine::gl
