#include "engine/render/gl/camera_view.h"

#include <gtest/gtest.h>

#include "engine/testing/headless_world.h"

namespace engine::gl {
namespace {

// Opaque meshes are drawn nearest first by this depth, so it must grow with
// the distance in front of the camera whichever way the camera turns.
TEST(CameraView, DepthIsTheDistanceInFrontOfTheCameraAlongItsAxis) {
  struct Case {
    Vec3 position;
    Vec3 eulerDegrees;
  };
  const Case cases[] = {
      {Vec3(0.0f), Vec3(0.0f)},
      {Vec3(0.0f, 12.0f, -9.0f), Vec3(55.0f, 0.0f, 0.0f)},  // looking down at a field
      {Vec3(3.0f, -2.0f, 7.0f), Vec3(-20.0f, 160.0f, 10.0f)},
  };
  testing::HeadlessWorld world;
  for (const Case& c : cases) {
    SceneObject& object = world.Create("Camera");
    object.node().position(c.position);
    object.node().eulerDegrees(c.eulerDegrees);
    const Camera& camera = object.Attach<Camera>();
    const CameraView view = CameraView::Of(camera);
    const Vec3 ahead = camera.forward();
    const Vec3 aside = camera.right() * 4.0f + camera.up() * -3.0f;
    SCOPED_TRACE(::testing::Message() << "camera turned " << c.eulerDegrees.x << ", " << c.eulerDegrees.y << ", "
                                      << c.eulerDegrees.z);
    EXPECT_NEAR(view.DepthOf(c.position + ahead * 2.0f), 2.0f, 1e-4f);
    EXPECT_NEAR(view.DepthOf(c.position + ahead * 9.0f + aside), 9.0f, 1e-4f);
    EXPECT_NEAR(view.DepthOf(c.position - ahead * 5.0f), -5.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace engine::gl
