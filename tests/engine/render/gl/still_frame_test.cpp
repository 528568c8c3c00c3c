/*
 * Tests when the renderer may leave the last picture standing instead of drawing again. SetUp
 * builds a small UI scene and keeps pointers to the parts that the tests alter. Each test steps
 * the world with Frame() and asks frameRedrawn() about the latest frame, comparing pixels where
 * the picture matters.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "render_fixture.h"

namespace engine::gl {
namespace {

using testing::kFrameHeight;
using testing::kFrameWidth;
using testing::RenderTest;

// A menu-like frame: a cleared camera under an overlay canvas with a
// coloured panel, a label and a panel tinted by its material. Once drawn, a
// frame that would show the same is not drawn again, and any change of what
// shows is drawn at once.
class StillFrameTest : public RenderTest {
protected:
  void SetUp() override {
    // Has to come first: it creates the window and the renderer.
    RenderTest::SetUp();
    camera_ = &MakeCamera();
    SceneObject& canvasObject = w_.Create("Canvas");
    canvasObject.Attach<RectNode>();
    Canvas& canvas = canvasObject.Attach<Canvas>();
    // Lets the boxes be given in screen pixels: the panel covers x 10 to 70 and y 10 to 50, which
    // the probes further down rely on.
    canvas.scaling = CanvasScaling::FixedPixels;
    panel_ = &Box(canvasObject, 10, 10, 60, 40).Attach<Image>();
    panel_->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    label_ = &Box(canvasObject, 10, 60, 140, 40).Attach<Text>();
    label_->text = "Play";
    label_->fontSize = 24;
    // The fixture keeps materials in a deque, so this pointer stays valid when a test adds more.
    tint_ = &MakeMaterial("UI", Color(0.0f, 1.0f, 0.0f, 1.0f));
    Image& tinted = Box(canvasObject, 90, 10, 40, 40).Attach<Image>();
    tinted.material = tint_;
  }

  // With both anchors and the pivot at the parent's lower left corner, the position is that of the
  // box's own lower left corner and the size offset is its whole size.
  SceneObject& Box(SceneObject& parent, float x, float y, float width, float height) {
    SceneObject& object = w_.Create("Box", &parent);
    RectNode& rt = object.Attach<RectNode>();
    rt.anchors({Vec2(0.0f), Vec2(0.0f)});
    rt.pivot(Vec2(0.0f));
    rt.sizeOffset(Vec2(width, height));
    rt.anchoredPosition(Vec2(x, y));
    return object;
  }

  // Set by SetUp and not owned here; the world and the fixture's material list hold the objects.
  Camera* camera_ = nullptr;
  Image* panel_ = nullptr;
  Text* label_ = nullptr;
  Material* tint_ = nullptr;
};

TEST_F(StillFrameTest, AnUnchangedFrameIsNotDrawnAgainAndStaysReadable) {
  Frame();
  EXPECT_TRUE(renderer_->frameRedrawn());
  const std::vector<Rgba8> first = pixels_;
  ASSERT_EQ(first.size(), static_cast<std::size_t>(kFrameWidth * kFrameHeight));
  const std::vector<Rgba8> window = WindowPixels();
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_FALSE(renderer_->frameRedrawn()) << "still frame " << i;
    EXPECT_TRUE(pixels_ == first);
    EXPECT_TRUE(WindowPixels() == window);
  }
  // The counts are those of the frame shown.
  EXPECT_EQ(renderer_->lastFrameStats().cameras, 1);
  // Panel, label and tinted panel: the label counts as one quad, however many glyphs it has.
  EXPECT_EQ(renderer_->lastFrameStats().uiQuads, 3);
}

TEST_F(StillFrameTest, EveryChangeOfWhatShowsIsDrawn) {
  std::vector<Rgba8> before;
  // The inner lambda copies the coordinates and the colour, which are gone once shows() returns,
  // and reads the pixel only when called, after the change is drawn.
  auto shows = [&](int x, int y, Rgba8 colour) { return [&, x, y, colour] { return Pixel(x, y) == colour; }; };
  // Where glyph pixels fall depends on the font, so for the label any difference will do.
  auto differs = [&] { return pixels_ != before; };
  // For changes that leave the picture alone or make it unreadable, where only the redraw can be
  // checked.
  auto anything = [] { return true; };
  struct Case {
    const char* what;
    std::function<void()> change;
    // What the frame drawn after the change shows.
    std::function<bool()> check;
  };
  // In turn, each on top of the ones before.
  const std::vector<Case> cases = {
      {"a colour", [&] { panel_->color = Color(1.0f, 1.0f, 0.0f, 1.0f); }, shows(30, 30, {255, 255, 0, 255})},
      {"a place", [&] { panel_->object().Find<RectNode>()->anchoredPosition(Vec2(10.0f, 5.0f)); },
       shows(30, 7, {255, 255, 0, 255})},
      {"a hidden object", [&] { panel_->object().active(false); }, shows(30, 30, {0, 0, 255, 255})},
      {"a label's text", [&] { label_->text = "Quit"; }, differs},
      {"a material's colour", [&] { tint_->color(Color(1.0f, 0.0f, 1.0f, 1.0f)); }, shows(110, 30, {255, 0, 255, 255})},
      {"a clear colour", [&] { camera_->clearColor = Color(0.0f, 1.0f, 1.0f, 1.0f); },
       shows(150, 110, {0, 255, 255, 255})},
      {"the renderer's own wish", [&] { renderer_->RedrawNextFrame(); }, anything},
      {"where frames go", [&] { renderer_->readableFrames(false); }, anything},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case turns this off; setting it on each pass keeps pixels_ filled whatever the
    // order of the cases.
    renderer_->readableFrames(true);
    // The first frame may still be a redraw, the second must not be. That way the redraw seen
    // below can only come from the change.
    Frame(2);
    ASSERT_FALSE(renderer_->frameRedrawn());
    before = pixels_;
    // For example, moving the panel from y = 10 to y = 5 makes it cover y 5 to 45, so pixel (30,
    // 7) turns from the blue background to yellow.
    c.change();
    Frame();
    EXPECT_TRUE(renderer_->frameRedrawn());
    EXPECT_TRUE(c.check());
    Frame();
    EXPECT_FALSE(renderer_->frameRedrawn()) << "still again after the change";
  }
}

// Nothing moves between these frames, so the mesh's presence alone is enough to rule out reusing
// the last picture.
TEST_F(StillFrameTest, AFrameWithMeshesIsAlwaysDrawn) {
  MakeShape(PrimitiveType::Cube, Vec3(0.0f, 0.0f, 5.0f), &MakeMaterial("Unlit", Color(1.0f)));
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_TRUE(renderer_->frameRedrawn()) << i;
  }
}

}  // namespace
}  // namespace engine::gl
