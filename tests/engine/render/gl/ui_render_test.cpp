#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/gl/screenshot.h"
#include "engine/render/outline.h"
#include "engine/render/texture.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_rect.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "render_fixture.h"

namespace engine::gl {
namespace {

using testing::kBlue;
using testing::kFrameHeight;
using testing::kFrameWidth;
using testing::kGreen;
using testing::kRed;
using testing::RenderTest;

class UiRenderTest : public RenderTest {
protected:
  void SetUp() override {
    // The base opens the window and creates the renderer for the world; the camera is added to
    // that world afterwards.
    RenderTest::SetUp();
    camera_ = &MakeCamera();
  }

  // Canvas units are screen pixels.
  Canvas& MakeCanvas(int drawOrder = 0, std::string name = "Canvas") {
    SceneObject& object = w_.Create(std::move(name));
    object.Attach<RectNode>();
    Canvas& canvas = object.Attach<Canvas>();
    canvas.scaling = CanvasScaling::FixedPixels;
    canvas.constantScaleFactor = 1.0f;
    canvas.drawOrder = drawOrder;
    return canvas;
  }
  // A rectangle with its bottom-left corner at (x, y) of the parent's.
  RectNode& MakeBox(SceneObject& parent, float x, float y, float width, float height, std::string name = "Box") {
    SceneObject& object = w_.Create(std::move(name), &parent);
    RectNode& rt = object.Attach<RectNode>();
    rt.anchors({Vec2(0.0f), Vec2(0.0f)});
    rt.pivot(Vec2(0.0f));
    rt.sizeOffset(Vec2(width, height));
    rt.anchoredPosition(Vec2(x, y));
    return rt;
  }
  Image& MakeImage(SceneObject& parent, float x, float y, float width, float height, Color color) {
    Image& image = MakeBox(parent, x, y, width, height, "Image").object().Attach<Image>();
    image.color = color;
    return image;
  }
  // Pixels of the colour inside and outside the rectangle.
  std::pair<int, int> CountInsideOutside(Rgba8 colour, const Rect& rect, int tolerance = 8) const {
    int inside = 0, outside = 0;
    for (int y = 0; y < kFrameHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x)
        if (testing::Near(Pixel(x, y), colour, tolerance))
          (rect.Contains(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) ? inside : outside)++;
    return {inside, outside};
  }

  Camera* camera_ = nullptr;
};

TEST_F(UiRenderTest, TintedImageFillsItsRectOverTheScene) {
  MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 2.0f), &MakeMaterial("Unlit", Color(1.0f, 0.0f, 0.0f, 1.0f)),
            Vec3(5.0f));
  Canvas& canvas = MakeCanvas();
  Texture white(4, 4, TextureFormat::RGBA32, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) white.SetPixel(x, y, Rgba8{255, 255, 255, 255});
  white.Upload();
  Sprite sprite{&white, {}, "White"};
  Image& image = MakeImage(canvas.object(), 20, 30, 50, 40, Color(0.0f, 1.0f, 0.0f, 1.0f));
  image.sprite = &sprite;
  Frame();
  const auto [inside, outside] = CountInsideOutside(kGreen, Rect{20, 30, 50, 40});
  EXPECT_EQ(inside, 50 * 40);
  EXPECT_EQ(outside, 0);
  // The scene still shows around it.
  EXPECT_EQ(Pixel(100, 60), kRed);
  EXPECT_EQ(renderer_->lastFrameStats().uiQuads, 1);

  // Half transparent: blended over the scene.
  image.color = Color(0.0f, 1.0f, 0.0f, 0.5f);
  Frame();
  EXPECT_COLOR_NEAR(Pixel(45, 50), (Rgba8{127, 128, 0, 255}), 3);
}

TEST_F(UiRenderTest, ImageMaterialTintsAndLendsItsTexture) {
  Canvas& canvas = MakeCanvas();
  Material& tint = MakeMaterial("UI", Color(1.0f, 0.0f, 1.0f, 1.0f));
  Image& tinted = MakeImage(canvas.object(), 0, 0, 40, 40, Color(1.0f, 1.0f, 0.0f, 1.0f));
  tinted.material = &tint;
  Texture green(2, 2, TextureFormat::RGBA32, false);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) green.SetPixel(x, y, kGreen);
  green.Upload();
  Material& textured = MakeMaterial("UI", Color(1.0f));
  textured.mainTexture(&green);
  Image& plain = MakeImage(canvas.object(), 60, 0, 40, 40, Color(1.0f));
  plain.material = &textured;
  Frame();
  EXPECT_EQ(Pixel(20, 20), kRed);
  EXPECT_EQ(Pixel(80, 20), kGreen);
}

TEST_F(UiRenderTest, LaterCanvasesAndLaterSiblingsDrawOnTop) {
  // The canvas that belongs on top is created first, so creation order alone would give the wrong
  // picture and sortingOrder has to decide.
  Canvas& top = MakeCanvas(5, "Top");
  Canvas& bottom = MakeCanvas(0, "Bottom");
  MakeImage(bottom.object(), 0, 0, 100, 100, Color(1.0f, 0.0f, 0.0f, 1.0f));
  MakeImage(top.object(), 50, 0, 100, 100, Color(0.0f, 1.0f, 0.0f, 1.0f));
  MakeImage(top.object(), 60, 0, 20, 20, Color(1.0f, 1.0f, 1.0f, 1.0f));
  Frame();
  // The samples pass through the layers in turn: x = 25 is under the red image alone, (75, 50) is
  // where green covers red, (70, 10) is where the later white sibling covers both, and x = 155
  // lies past green's right edge at 150.
  EXPECT_EQ(Pixel(25, 50), kRed);
  EXPECT_EQ(Pixel(75, 50), kGreen);
  EXPECT_EQ(Pixel(70, 10), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(155, 50), kBlue);
}

// Opaque plain quads draw without blending, see-through ones with it: the
// siblings still land in their order, each over the ones before it. One of
// alpha 0 over them all changes no pixel and is not drawn.
TEST_F(UiRenderTest, OpaqueAndSeeThroughSiblingsStackInTheirOrder) {
  Canvas& canvas = MakeCanvas();
  MakeImage(canvas.object(), 0, 0, 100, 100, Color(1.0f, 0.0f, 0.0f, 1.0f));
  MakeImage(canvas.object(), 40, 0, 80, 100, Color(0.0f, 1.0f, 0.0f, 0.5f));
  MakeImage(canvas.object(), 60, 0, 30, 50, Color(0.0f, 0.0f, 1.0f, 1.0f));
  MakeImage(canvas.object(), 80, 0, 30, 100, Color(1.0f, 1.0f, 1.0f, 0.5f));
  MakeImage(canvas.object(), 0, 0, kFrameWidth, kFrameHeight, Color(1.0f, 0.0f, 1.0f, 0.0f));
  Frame();
  struct Probe {
    const char* what;
    int x, y;
    Rgba8 expected;
  };
  const Probe probes[] = {
      {"red alone", 20, 20, kRed},
      {"green over red", 50, 70, {127, 128, 0, 255}},
      {"blue over both", 70, 20, kBlue},
      {"white over blue", 85, 20, {128, 128, 255, 255}},
      {"white over green over red", 85, 70, {191, 191, 128, 255}},
      {"green over the camera's blue", 115, 70, {0, 128, 127, 255}},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_COLOR_NEAR(Pixel(p.x, p.y), p.expected, 2);
  }
  EXPECT_EQ(renderer_->lastFrameStats().uiQuads, 4);
}

TEST_F(UiRenderTest, FilledImagesShowTheirFilledShare) {
  Canvas& canvas = MakeCanvas();
  Image& bar = MakeImage(canvas.object(), 0, 0, 100, 20, Color(0.0f, 1.0f, 0.0f, 1.0f));
  bar.type = ImageType::Filled;
  bar.fillMethod = ImageFillMethod::Horizontal;
  bar.fillOrigin = 0;
  // 0.3 of 100 units is 30 columns; times 20 rows that makes the 600 pixels expected below.
  bar.fillAmount(0.3f);
  Image& dial = MakeImage(canvas.object(), 100, 60, 40, 40, Color(1.0f, 0.0f, 0.0f, 1.0f));
  dial.type = ImageType::Filled;
  dial.fillMethod = ImageFillMethod::Radial360;
  dial.fillOrigin = 2;  // from the top
  dial.fillClockwise = true;
  // The dial spans (100, 60) to (140, 100) with its centre at (120, 80), so a quarter of it is a
  // 20 x 20 square of 400 pixels.
  dial.fillAmount(0.25f);
  Frame();
  EXPECT_EQ(CountInsideOutside(kGreen, Rect{0, 0, 30, 20}), (std::pair{600, 0}));
  // A quarter turn clockwise from the top: the upper right quarter.
  const auto [inside, outside] = CountInsideOutside(kRed, Rect{120, 80, 20, 20});
  EXPECT_EQ(inside, 400);
  EXPECT_EQ(outside, 0);

  // A fill of zero must leave no red at all, not even a sliver at the starting edge.
  dial.fillAmount(0.0f);
  Frame();
  EXPECT_EQ(CountNear(kRed, 8), 0);
}

TEST_F(UiRenderTest, MaskedImagesAreCutToTheMask) {
  Canvas& canvas = MakeCanvas();
  RectNode& viewport = MakeBox(canvas.object(), 10, 10, 40, 30, "Viewport");
  viewport.object().Attach<ClipRect>();
  // Relative to the viewport at (10, 10) this image starts at (-10, -10) and reaches 190, so it
  // overhangs the mask on all four sides. What remains is the mask's own 40 * 30 = 1200 pixels.
  MakeImage(viewport.object(), -20, -20, 200, 200, Color(0.0f, 1.0f, 0.0f, 1.0f));
  Frame();
  EXPECT_EQ(CountInsideOutside(kGreen, Rect{10, 10, 40, 30}), (std::pair{1200, 0}));
}

TEST_F(UiRenderTest, TextGlyphsInTheTextColourLieInsideTheLabel) {
  Canvas& canvas = MakeCanvas();
  Text& label = MakeBox(canvas.object(), 10, 40, 140, 40, "Label").object().Attach<Text>();
  label.text = "Slice WW";
  label.fontSize = 24;
  label.color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  Frame();
  ASSERT_NE(label.texture(), nullptr) << "no font for labels";
  // Glyph cores are fully covered: exact text colour, and only inside.
  const auto [inside, outside] = CountInsideOutside(kRed, Rect{10, 40, 140, 40}, 2);
  // The bound is loose because the number of fully covered pixels depends on the font.
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);
  // Around the glyphs the scene shows through.
  EXPECT_EQ(Pixel(5, 60), kBlue);
  // More than half of the label's 5600 pixels must stay exactly blue, which rules out a filled box
  // behind the text.
  EXPECT_GT(CountInsideOutside(kBlue, Rect{10, 40, 140, 40}, 0).first, 140 * 40 / 2);
}

TEST_F(UiRenderTest, WorldSpaceCanvasIsSeenThroughItsCameraAndHiddenByWhatIsInFront) {
  camera_->object().tag("MainCamera");
  Canvas& canvas = MakeCanvas(0, "Sign");
  canvas.placement = CanvasPlacement::World;
  canvas.node().position(Vec3(1.0f, 0.0f, 5.0f));
  canvas.node().localScale(Vec3(0.01f));
  canvas.Find<RectNode>()->sizeOffset(Vec2(100.0f, 100.0f));
  Image& image = MakeImage(canvas.object(), 0, 0, 0, 0, Color(0.0f, 1.0f, 0.0f, 1.0f));
  RectNode& fill = *image.Find<RectNode>();
  fill.anchors({Vec2(0.0f), Vec2(1.0f)});
  Frame();
  EXPECT_EQ(PixelAt(camera_->WorldToScreen(Vec3(1.0f, 0.0f, 5.0f))), kGreen);
  EXPECT_EQ(PixelAt(camera_->WorldToScreen(Vec3(1.0f, 0.8f, 5.0f))), kBlue);

  // A wall between the camera and the sign's left half.
  MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 3.0f), &MakeMaterial("Unlit", Color(1.0f, 0.0f, 0.0f, 1.0f)),
            Vec3(1.2f));
  Frame();
  EXPECT_EQ(PixelAt(camera_->WorldToScreen(Vec3(0.7f, 0.0f, 5.0f))), kRed);
  EXPECT_EQ(PixelAt(camera_->WorldToScreen(Vec3(1.3f, 0.0f, 5.0f))), kGreen);
}

TEST_F(UiRenderTest, FramesGoStraightToTheWindowWhenNothingReadsThemBack) {
  // A menu's kind of frame: a second camera clearing part of the screen,
  // blended and clipped images and a label over both.
  const Color insetClear(0.2f, 0.6f, 0.1f, 0.0f);
  Camera& inset = MakeCamera(Vec3(0.0f), insetClear, "Inset");
  inset.rect = Rect{0.5f, 0.25f, 0.5f, 0.5f};
  inset.depth = 1.0f;
  Canvas& canvas = MakeCanvas();
  MakeImage(canvas.object(), 20, 10, 90, 50, Color(1.0f, 0.5f, 0.0f, 0.6f));
  RectNode& viewport = MakeBox(canvas.object(), 60, 20, 40, 30, "Viewport");
  viewport.object().Attach<ClipRect>();
  MakeImage(viewport.object(), -20, -20, 200, 200, Color(0.0f, 0.3f, 1.0f, 0.5f));
  Text& label = MakeBox(canvas.object(), 10, 40, 140, 40, "Label").object().Attach<Text>();
  label.text = "Slice WW";
  label.fontSize = 24;
  label.color = Color(1.0f, 1.0f, 1.0f, 0.8f);

  ASSERT_TRUE(renderer_->readableFrames());
  Frame();
  ASSERT_NE(label.texture(), nullptr) << "no font for labels";
  const std::vector<Rgba8> throughTheFrame = pixels_;
  ASSERT_TRUE(WindowPixels() == throughTheFrame);

  renderer_->readableFrames(false);
  Frame();
  EXPECT_TRUE(WindowPixels() == throughTheFrame);
  EXPECT_EQ(renderer_->lastFrameStats().cameras, 2);
  EXPECT_EQ(renderer_->lastFrameStats().uiQuads, 3);
  // Clear colours between two 8-bit steps round alike both ways.
  for (const Color clear :
       {Color(0.1f, 0.5f, 0.3f, 1.0f), Color(0.7f, 0.05f, 0.998f, 0.5f),
        Color(1.0f / 255.0f, 0.5f / 255.0f, 254.5f / 255.0f, 0.0f), Color(-0.2f, 1.3f, 0.0f, 1.0f)}) {
    inset.clearColor = clear;
    renderer_->readableFrames(true);
    Frame();
    const std::vector<Rgba8> expected = pixels_;
    renderer_->readableFrames(false);
    Frame();
    EXPECT_TRUE(WindowPixels() == expected) << clear.r << " " << clear.g << " " << clear.b;
  }
  inset.clearColor = insetClear;
  // Nothing of it can be read back, and a screenshot says why.
  EXPECT_TRUE(pixels_.empty());
  EXPECT_EQ(renderer_->frameWidth(), 0);
  Texture shot;
  EXPECT_FALSE(renderer_->ReadFrame(shot));
  const engine::testing::TempDir scratch{"gl-window-frame"};
  std::string error;
  EXPECT_FALSE(Screenshot::Save(*renderer_, scratch.path() / "shot.png", &error));
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "shot.png"));
  EXPECT_NE(error.find("readable"), std::string::npos) << error;

  // The window has the frame's depth and stencil, so a frame drawn with
  // depth goes straight into it as well: lit shapes nearer and farther, one
  // outlined behind a wall, a translucent pane. The rasteriser may round a
  // shaded colour to the window's format a step away from the frame's, as
  // it does clear colours, in the odd pixel.
  MakeShape(PrimitiveType::Sphere, Vec3(-0.4f, 0.1f, 6.0f), &MakeMaterial("Lit", Color(0.8f, 0.3f, 0.2f, 1.0f)));
  MeshRenderer& box = MakeShape(PrimitiveType::Cube, Vec3(0.5f, -0.2f, 5.0f),
                                &MakeMaterial("Lit", Color(0.2f, 0.7f, 0.4f, 1.0f)), Vec3(0.8f));
  box.object().node().eulerDegrees(Vec3(30.0f, 40.0f, 0.0f));
  Outline& outline = box.object().Attach<Outline>();
  outline.OutlineColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
  outline.OutlineWidth = 4.0f;
  outline.OutlineMode = Outline::Mode::OutlineAndSilhouette;
  MakeShape(PrimitiveType::Quad, Vec3(0.9f, 0.0f, 3.0f), &MakeMaterial("Unlit", Color(0.9f, 0.9f, 0.9f, 1.0f)),
            Vec3(0.6f));
  MakeShape(PrimitiveType::Quad, Vec3(-0.3f, -0.3f, 4.0f), &MakeMaterial("Unlit", Color(0.1f, 0.2f, 1.0f, 0.4f)),
            Vec3(0.9f));
  renderer_->readableFrames(true);
  Frame();
  const std::vector<Rgba8> scene = pixels_;
  ASSERT_TRUE(WindowPixels() == scene);
  const int outlines = renderer_->lastFrameStats().outlines;  // one a camera
  ASSERT_EQ(outlines, 2);
  renderer_->readableFrames(false);
  Frame();
  EXPECT_TRUE(pixels_.empty());
  const std::vector<Rgba8> shown = WindowPixels();
  ASSERT_EQ(shown.size(), scene.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == scene[i]) continue;
    ++differ;
    EXPECT_COLOR_NEAR(shown[i], scene[i], 1) << "at " << i % kFrameWidth << ", " << i / kFrameWidth;
  }
  EXPECT_LE(differ, shown.size() / 1000);
  EXPECT_EQ(renderer_->lastFrameStats().outlines, outlines);
}

// A start makes the overlays' quads ready while its content is read; the
// menu drawn next into the window is the one drawn without that, and its
// counts are its own.
TEST_F(UiRenderTest, PreparedOverlaysLeaveNoTraceOnTheFramesAfter) {
  Canvas& canvas = MakeCanvas();
  MakeImage(canvas.object(), 20, 10, 90, 50, Color(1.0f, 0.5f, 0.0f, 1.0f));
  MakeImage(canvas.object(), 60, 20, 60, 50, Color(0.0f, 0.3f, 1.0f, 0.5f));
  Frame();
  const std::vector<Rgba8> unprepared = pixels_;

  renderer_->readableFrames(false);
  renderer_->PrepareOverlays();
  Frame();
  EXPECT_TRUE(WindowPixels() == unprepared);
  // The corner the quads were drawn into shows the camera's clear colour.
  EXPECT_EQ(WindowPixels().front(), kBlue);
  EXPECT_EQ(renderer_->lastFrameStats().uiQuads, 2);
}

// A window without the frame's depth and stencil (a driver may not give
// them) takes only the frames that need neither; the rest go through the
// renderer's frame buffer, readable as ever.
TEST(WindowWithoutDepth, FramesWithMeshesStillGoThroughTheRenderersFrame) {
  auto window = testing::OpenTestWindow(kFrameWidth, kFrameHeight, false);
  ASSERT_NE(window, nullptr);
  engine::testing::HeadlessWorld w;
  std::string error;
  auto renderer = GlRenderer::Create(w.world(), error);
  ASSERT_NE(renderer, nullptr) << error;
  renderer->readableFrames(false);
  SceneObject& eye = w.Create("Camera");
  eye.Attach<Camera>().clearColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
  Material wallColour(Shader::Find("Unlit"));
  wallColour.color(Color(1.0f, 0.0f, 0.0f, 1.0f));
  SceneObject& wall = w.Create("Wall");
  wall.node().position(Vec3(0.0f, 0.0f, 3.0f));
  MeshRenderer& mesh = wall.Attach<MeshRenderer>();
  mesh.mesh = &BuiltinMesh(PrimitiveType::Quad);
  mesh.material(&wallColour);

  w.StepFrames(1);
  const std::vector<Rgba8> frame = renderer->ReadFrame();
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(kFrameWidth * kFrameHeight));
  EXPECT_EQ(frame[kFrameWidth / 2 + kFrameWidth * (kFrameHeight / 2)], kRed);
  EXPECT_EQ(frame[0], kBlue);

  wall.active(false);
  w.StepFrames(1);
  EXPECT_TRUE(renderer->ReadFrame().empty());
  renderer.reset();
}

}  // namespace
}  // namespace engine::gl
