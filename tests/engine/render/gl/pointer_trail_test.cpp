#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/input/pointer_input.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

namespace engine::gl {
namespace {

using testing::kRed;
using testing::RenderTest;

// Puts its object where the pointer is, 4 units in front of the camera.
class PointerFollower : public Component {
public:
  Camera* camera = nullptr;
  void OnCreate() override {
    OnMessage("OnPointerPosition", [this](const MessageValue& value) {
      const Vec2 p = std::get<Vec2>(value);
      node().position(camera->ScreenToWorld(Vec3(p.x, p.y, 4.0f)));
    });
  }
};

TEST_F(RenderTest, AScriptedDragDrawsTheTrailInItsStartColourAtThePointer) {
  Camera& camera = MakeCamera();
  SceneObject& cursor = w_.Create("Cursor");
  cursor.Attach<PointerInput>();
  cursor.Attach<PointerFollower>().camera = &camera;
  auto& trail = cursor.Attach<TrailRenderer>();
  trail.startWidth = trail.endWidth = 0.25f;
  trail.minVertexDistance = 0.02f;
  trail.startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  trail.endColor = Color(1.0f, 0.0f, 0.0f, 0.0f);

  // A drag from the left third to the right third of the window, along its middle.
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  auto& pointer = w_.pointer();
  pointer.Add(0.0, PointerActionType::Press, Vec2(w * 0.3f, h * 0.5f));
  const int steps = 20;
  for (int i = 1; i <= steps; ++i)
    pointer.Add(i / 60.0, PointerActionType::Move,
                Vec2(w * (0.3f + 0.4f * static_cast<float>(i) / static_cast<float>(steps)), h * 0.5f));
  Frame(steps + 2);

  ASSERT_GT(trail.positionCount(), 5);
  // The last pointer position, in screen pixels with the origin at the bottom-left.
  const Vec2 last(w * 0.7f, h * 0.5f);
  EXPECT_COLOR_NEAR(PixelAt(Vec3(last.x - 3.0f, last.y, 0.0f)), kRed, 40);
  // Away from the stroke, the clear colour.
  EXPECT_EQ(PixelAt(Vec3(w * 0.5f, h * 0.9f, 0.0f)), testing::kBlue);
}

}  // namespace
}  // namespace engine::gl
