/*
 * Checks how a camera converts between world, screen and viewport points, which surface it covers,
 * and how cameras are looked up and drawn. Most tests share a fixture that fixes the screen at
 * 1920 x 1080 and puts cameras in a headless world, so expected values can be worked out by hand
 * from the view angle, the aspect and the depth. Conversions are tested against known points, then
 * by going there and back, then against the view and projection matrices. The remaining tests
 * cover the main camera and depth order, text for rectangles, render target bounds, and a render
 * request passing through a backend that records it.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

// Half of a 60 degree vertical view angle. At depth d the top edge of the view lies d * kTan30
// above the axis, so about 5.77 at depth 10; cameras whose fieldOfView is left alone must default
// to 60 for this to hold.
const float kTan30 = std::tan(glm::radians(30.0f));
// Multiplies the half height to give the half width: at depth 10 the right edge is about 5.77 *
// 1.78 = 10.26 from the axis.
const float kAspect = 1920.0f / 1080.0f;

// Compares each component by absolute difference and carries on after a mismatch, so one call can
// report all three axes. Failures point at these lines, which is why looping callers add a
// SCOPED_TRACE.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// False as soon as one component is infinite or not a number.
bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The screen size is static state that outlives a test, so the fixture puts back what it found.
class CameraTest : public ::testing::Test {
protected:
  // The initialisers read the old size before the body overwrites it. Moving the reads into the
  // body after SetSize would save 1920 x 1080 instead.
  CameraTest() : savedWidth_(Screen::width()), savedHeight_(Screen::height()) { Screen::SetSize(1920, 1080); }
  // The body runs before the members are destroyed, so w_ still exists when the size changes back.
  ~CameraTest() override { Screen::SetSize(savedWidth_, savedHeight_); }

  // The world keeps the object and its camera; the reference is good only until that object or w_
  // is destroyed. Names may repeat, as they do when a test calls this in a loop with the default.
  Camera& MakeCamera(Vec3 position = Vec3(0.0f), Vec3 eulerDegrees = Vec3(0.0f), std::string name = "Camera",
                     SceneObject* parent = nullptr) {
    SceneObject& object = w_.Create(std::move(name), parent);
    object.node().position(position);
    object.node().eulerDegrees(eulerDegrees);
    return object.Attach<Camera>();
  }

  // Built anew for each test, so cameras from one test cannot turn up in another's lookups.
  testing::HeadlessWorld w_;

private:
  int savedWidth_;
  int savedHeight_;
};

// fov 60 on 1920 x 1080, at the origin looking along +z: screen pixels and world points that
// must map onto each other exactly.
TEST_F(CameraTest, KnownSetupMapsScreenAndWorldBothWays) {
  Camera& camera = MakeCamera();
  struct Case {
    Vec3 screen;
    Vec3 world;
  };
  // Screen x and y count pixels from the bottom-left corner and z is the depth in world units. In
  // the last case (1440, 810) is halfway from the centre to the top-right corner, so at depth 3
  // the offset is half of 3 * kTan30 upwards, and that times kAspect sideways.
  const std::vector<Case> cases = {
      {{960.0f, 540.0f, 10.0f}, {0.0f, 0.0f, 10.0f}},                              // centre
      {{960.0f, 1080.0f, 10.0f}, {0.0f, 10.0f * kTan30, 10.0f}},                   // top edge
      {{960.0f, 1080.0f, 2.0f}, {0.0f, 2.0f * kTan30, 2.0f}},                      // same edge, nearer
      {{960.0f, 0.0f, 4.0f}, {0.0f, -4.0f * kTan30, 4.0f}},                        // bottom edge
      {{1920.0f, 540.0f, 10.0f}, {10.0f * kTan30 * kAspect, 0.0f, 10.0f}},         // right edge: +x
      {{0.0f, 0.0f, 10.0f}, {-10.0f * kTan30 * kAspect, -10.0f * kTan30, 10.0f}},  // bottom-left
      {{1440.0f, 810.0f, 3.0f}, {1.5f * kTan30 * kAspect, 1.5f * kTan30, 3.0f}},   // halfway up-right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "screen " << c.screen.x << "," << c.screen.y << "," << c.screen.z);
    ExpectNear(camera.ScreenToWorld(c.screen), c.world, 1e-4f);
    // The tolerance is looser than for world points because pixel values reach 1920, where
    // neighbouring floats are already about 0.0001 apart.
    ExpectNear(camera.WorldToScreen(c.world), c.screen, 1e-2f);
  }
  EXPECT_FLOAT_EQ(camera.aspect(), kAspect);
  EXPECT_EQ(camera.pixelWidth(), 1920);
  EXPECT_EQ(camera.pixelHeight(), 1080);
}

TEST_F(CameraTest, ViewportNotStartingAtTheOriginStillTakesWholeScreenPixels) {
  Camera& camera = MakeCamera();
  // The viewport is given in fractions of the surface: x 0.5 * 1920 = 960, y 0.25 * 1080 = 270,
  // size 960 x 540. Both sides are halved, so the aspect stays the same.
  camera.rect = Rect{0.5f, 0.25f, 0.5f, 0.5f};
  EXPECT_EQ(camera.pixelRect(), (Rect{960.0f, 270.0f, 960.0f, 540.0f}));
  EXPECT_FLOAT_EQ(camera.aspect(), kAspect);

  // The centre of the camera's rectangle, not of the screen, is on the viewing axis.
  ExpectNear(camera.ScreenToWorld({1440.0f, 540.0f, 10.0f}), {0.0f, 0.0f, 10.0f}, 1e-4f);
  ExpectNear(camera.WorldToScreen({0.0f, 0.0f, 10.0f}), {1440.0f, 540.0f, 10.0f}, 1e-2f);
  // The rectangle's top edge is at 270 + 540 = 810, and it takes the place the screen's top edge
  // has for a full viewport.
  ExpectNear(camera.ScreenToWorld({1440.0f, 810.0f, 10.0f}), {0.0f, 10.0f * kTan30, 10.0f}, 1e-4f);
  ExpectNear(camera.ScreenToWorld({960.0f, 270.0f, 10.0f}), {-10.0f * kTan30 * kAspect, -10.0f * kTan30, 10.0f}, 1e-4f);

  // Viewport points run from 0 to 1 across the camera's own rectangle, not the screen, and the
  // depth passes through unchanged.
  ExpectNear(camera.ViewportToScreenPoint({0.0f, 0.0f, 1.0f}), {960.0f, 270.0f, 1.0f}, 1e-4f);
  ExpectNear(camera.ScreenToViewportPoint({1920.0f, 810.0f, 1.0f}), {1.0f, 1.0f, 1.0f}, 1e-6f);
  ExpectNear(camera.WorldToViewportPoint({0.0f, 0.0f, 7.0f}), {0.5f, 0.5f, 7.0f}, 1e-6f);

  // The ray through the rectangle's centre runs down the viewing axis.
  const Ray ray = camera.RayThroughScreen({1440.0f, 540.0f});
  ExpectNear(ray.direction, {0.0f, 0.0f, 1.0f}, 1e-6f);
}

TEST_F(CameraTest, PixelRectIsTheViewportCutToTheScreenInWholePixels) {
  Camera& camera = MakeCamera();
  struct Case {
    Rect viewport;
    Rect pixels;
    float aspect;
  };
  // The edges are cut and rounded, and the size follows from them. With x 0.9 and width 0.5 the
  // left edge is 1728 and the right one, 2688, is cut to 1920, leaving 192. With x 0.0001 the
  // edges 0.192 and 960.192 round to 0 and 960. If either side ends up zero the aspect is 1, which
  // avoids a division by zero.
  const std::vector<Case> cases = {
      {{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1920.0f, 1080.0f}, kAspect},
      {{0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 960.0f, 1080.0f}, 960.0f / 1080.0f},
      {{-0.5f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 960.0f, 1080.0f}, 960.0f / 1080.0f},  // cut at the left
      {{0.9f, 0.9f, 0.5f, 0.5f}, {1728.0f, 972.0f, 192.0f, 108.0f}, kAspect},        // cut at the top-right
      {{1.0f / 3.0f, 0.0f, 1.0f / 3.0f, 1.0f}, {640.0f, 0.0f, 640.0f, 1080.0f}, 640.0f / 1080.0f},
      {{0.0001f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 960.0f, 1080.0f}, 960.0f / 1080.0f},  // rounded edges
      {{0.5f, 0.5f, 0.0f, 0.0f}, {960.0f, 540.0f, 0.0f, 0.0f}, 1.0f},                  // no area
      {{0.5f, 0.5f, -0.2f, 0.3f}, {960.0f, 540.0f, 0.0f, 324.0f}, 1.0f},               // negative size
      {{2.0f, 0.0f, 1.0f, 1.0f}, {1920.0f, 0.0f, 0.0f, 1080.0f}, 1.0f},                // off screen
  };
  // One camera serves all cases, so the pixel rectangle has to follow each change of rect.
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.viewport));
    camera.rect = c.viewport;
    EXPECT_EQ(camera.pixelRect(), c.pixels) << ToString(camera.pixelRect());
    EXPECT_FLOAT_EQ(camera.aspect(), c.aspect);
    EXPECT_EQ(camera.pixelWidth(), static_cast<int>(c.pixels.width));
    EXPECT_EQ(camera.pixelHeight(), static_cast<int>(c.pixels.height));
    // Even a rectangle without area converts to finite points.
    EXPECT_TRUE(IsFinite(camera.ScreenToWorld({100.0f, 100.0f, 5.0f})));
    EXPECT_TRUE(IsFinite(camera.WorldToScreen({1.0f, 2.0f, 5.0f})));
  }
}

TEST_F(CameraTest, RenderTargetReplacesTheScreenAsTheSurface) {
  Camera& camera = MakeCamera();
  camera.targetTexture(std::make_shared<RenderTarget>(256, 128));
  EXPECT_EQ(camera.pixelRect(), (Rect{0.0f, 0.0f, 256.0f, 128.0f}));
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  ExpectNear(camera.ScreenToWorld({128.0f, 64.0f, 5.0f}), {0.0f, 0.0f, 5.0f}, 1e-5f);
  // The top-right corner of the target at depth 1: the half height is kTan30 and the aspect 256 /
  // 128 doubles it for the width.
  ExpectNear(camera.ScreenToWorld({256.0f, 128.0f, 1.0f}), {2.0f * kTan30, kTan30, 1.0f}, 1e-5f);

  // Viewport fractions now apply to the target's 256 x 128 pixels.
  camera.rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
  EXPECT_EQ(camera.pixelRect(), (Rect{128.0f, 0.0f, 128.0f, 128.0f}));

  // Clearing the target returns to the screen but keeps rect, so the right half is now 960 pixels
  // wide.
  camera.targetTexture(nullptr);
  EXPECT_EQ(camera.pixelRect(), (Rect{960.0f, 0.0f, 960.0f, 1080.0f}));
}

TEST_F(CameraTest, TurnedCameraSeesAlongItsOwnAxes) {
  // Turned a quarter right about y: it looks along +x, and its right is -z.
  Camera& camera = MakeCamera({1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f});
  ExpectNear(camera.forward(), {1.0f, 0.0f, 0.0f}, 1e-6f);
  ExpectNear(camera.right(), {0.0f, 0.0f, -1.0f}, 1e-6f);
  ExpectNear(camera.up(), {0.0f, 1.0f, 0.0f}, 1e-6f);

  ExpectNear(camera.ScreenToWorld({960.0f, 540.0f, 5.0f}), {6.0f, 2.0f, 3.0f}, 1e-4f);
  // The camera's right is -z here, so moving to the right edge lowers z and leaves x, the depth
  // direction, at 1 + 5 = 6.
  ExpectNear(camera.ScreenToWorld({1920.0f, 540.0f, 5.0f}), {6.0f, 2.0f, 3.0f - 5.0f * kTan30 * kAspect}, 1e-4f);
  ExpectNear(camera.ScreenToWorld({960.0f, 1080.0f, 5.0f}), {6.0f, 2.0f + 5.0f * kTan30, 3.0f}, 1e-4f);
  // A point behind the camera has a negative depth.
  EXPECT_NEAR(camera.WorldToScreen({-4.0f, 2.0f, 3.0f}).z, -5.0f, 1e-5f);
}

TEST_F(CameraTest, ConversionsRoundTripForAPosedCamera) {
  SceneObject& rig = w_.Create("Rig");
  rig.node().position({10.0f, 0.0f, -4.0f});
  rig.node().eulerDegrees({0.0f, 30.0f, 0.0f});
  // A parent, a turn about all three axes, a different view angle and an off-centre viewport
  // together expose mistakes that an axis-aligned camera would hide.
  Camera& camera = MakeCamera({3.0f, -2.0f, 7.0f}, {20.0f, 135.0f, 10.0f}, "Camera", &rig);
  camera.fieldOfView = 45.0f;
  camera.rect = Rect{0.1f, 0.2f, 0.6f, 0.7f};

  // The viewport covers pixels 192 to 1344 across and 216 to 972 up. The samples are a point
  // inside, its bottom-left and top-right corners, and one outside it, since conversions are not
  // limited to the rectangle.
  for (Vec3 screen : {Vec3{1000.0f, 500.0f, 2.0f}, Vec3{192.0f, 216.0f, 0.5f}, Vec3{1344.0f, 972.0f, 40.0f},
                      Vec3{1700.0f, 50.0f, 12.0f}}) {
    SCOPED_TRACE(::testing::Message() << "screen " << screen.x << "," << screen.y << "," << screen.z);
    const Vec3 world = camera.ScreenToWorld(screen);
    // The allowed error grows with depth: 0.002 pixels up to depth 1, 0.08 at depth 40.
    ExpectNear(camera.WorldToScreen(world), screen, 2e-3f * std::max(1.0f, screen.z));
    // The depth is measured along the viewing axis, not as a distance from the camera.
    EXPECT_NEAR(glm::dot(world - camera.node().position(), camera.forward()), screen.z, 1e-4f * screen.z);
    // The ray through the pixel passes through every depth of it.
    const Ray ray = camera.RayThroughScreen(Vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
    // The ray starts on the near plane, not at the camera, so the sampled depths must lie beyond
    // that plane for the direction check below.
    EXPECT_NEAR(glm::dot(ray.origin - camera.node().position(), camera.forward()), camera.nearClipPlane, 1e-5f);
    const Vec3 toWorld = world - ray.origin;
    // With a unit direction, the length of the cross product is the point's distance from the
    // ray's line.
    EXPECT_NEAR(glm::length(glm::cross(toWorld, ray.direction)), 0.0f, 1e-4f * glm::length(toWorld));
    // The cross product is also zero for a point behind the origin, so the sign is checked
    // separately.
    EXPECT_GT(glm::dot(toWorld, ray.direction), 0.0f);
  }
  for (Vec3 world : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{20.0f, 5.0f, -30.0f}, Vec3{-3.0f, 1.0f, 2.0f}}) {
    const Vec3 viewport = camera.WorldToViewportPoint(world);
    ExpectNear(camera.ViewportToWorld(viewport), world, 1e-3f);
  }
}

TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
  Camera& camera = MakeCamera({-2.0f, 3.0f, 1.0f}, {15.0f, -40.0f, 5.0f});
  camera.fieldOfView = 70.0f;
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 200.0f;
  camera.rect = Rect{0.25f, 0.0f, 0.5f, 1.0f};
  // Vectors are multiplied on the right, so the view matrix acts first and the projection second.
  const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();

  for (Vec3 viewport : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{0.0f, 1.0f, 200.0f}, Vec3{0.8f, 0.3f, 17.0f}}) {
    SCOPED_TRACE(::testing::Message() << "depth " << viewport.z);
    const Vec3 world = camera.ViewportToWorld(viewport);
    const Vec4 clip = viewProjection * Vec4(world, 1.0f);
    // Clip w carries the depth along the viewing axis, and dividing by it produces the
    // perspective.
    EXPECT_NEAR(clip.w, viewport.z, 1e-3f * viewport.z);
    // After the division x runs from -1 to 1 and is mapped to 0 to 1: viewport 0.8 corresponds to
    // 0.6, and (0.6 + 1) * 0.5 = 0.8.
    EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, viewport.x, 1e-5f);
    EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, viewport.y, 1e-5f);
  }
  // The near plane lands on -1 and the far plane on +1 of the depth range.
  const Vec4 nearClip = viewProjection * Vec4(camera.ViewportToWorld({0.3f, 0.6f, 0.5f}), 1.0f);
  const Vec4 farClip = viewProjection * Vec4(camera.ViewportToWorld({0.3f, 0.6f, 200.0f}), 1.0f);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);

  // The view matrix takes the camera to the origin and its forward to +z.
  ExpectNear(Vec3(camera.viewMatrix() * Vec4(camera.node().position(), 1.0f)), Vec3(0.0f), 1e-5f);
  // A w of 0 marks a direction, so the camera's position does not shift it; the point above uses
  // 1.
  ExpectNear(Vec3(camera.viewMatrix() * Vec4(camera.forward(), 0.0f)), {0.0f, 0.0f, 1.0f}, 1e-5f);
}

TEST_F(CameraTest, UnusableSettingsStillGiveFiniteResults) {
  struct Case {
    const char* what;
    float fieldOfView;
    float nearClip;
    float farClip;
  };
  // No particular replacement values are expected, only finite output and a ray of unit length.
  const std::vector<Case> cases = {
      {"zero field of view", 0.0f, 0.3f, 1000.0f}, {"negative field of view", -30.0f, 0.3f, 1000.0f},
      {"straight angle", 180.0f, 0.3f, 1000.0f},   {"not a number", std::nanf(""), std::nanf(""), std::nanf("")},
      {"zero near plane", 60.0f, 0.0f, 1000.0f},   {"far before near", 60.0f, 5.0f, 1.0f},
      {"both planes zero", 60.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera& camera = MakeCamera();
    camera.fieldOfView = c.fieldOfView;
    camera.nearClipPlane = c.nearClip;
    camera.farClipPlane = c.farClip;
    const Mat4 projection = camera.projectionMatrix();
    // A column's length is finite only if its four elements are, so one check covers them all.
    for (int column = 0; column < 4; ++column)
      EXPECT_TRUE(std::isfinite(glm::length(projection[column]))) << "column " << column;
    EXPECT_TRUE(IsFinite(camera.ScreenToWorld({0.0f, 1080.0f, 3.0f})));
    const Ray ray = camera.RayThroughScreen({1900.0f, 20.0f});
    EXPECT_TRUE(IsFinite(ray.origin));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // A point in the camera's own plane has no true projection but must not poison callers.
    EXPECT_TRUE(IsFinite(camera.WorldToScreen({1.0f, 1.0f, 0.0f})));
  }
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledActiveOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);

  // Creation order matters throughout this test: this camera comes first but does not count until
  // it is tagged at the end.
  Camera& untagged = MakeCamera({}, {}, "Untagged");
  Camera& disabled = MakeCamera({}, {}, "Disabled");
  disabled.object().tag("MainCamera");
  // Three separate ways to be ruled out despite the tag: the component disabled here, its object
  // inactive, or a parent inactive.
  disabled.enabled(false);
  Camera& inactive = MakeCamera({}, {}, "Inactive");
  inactive.object().tag("MainCamera");
  inactive.object().active(false);
  SceneObject& hiddenParent = w_.Create("HiddenParent");
  Camera& underHidden = MakeCamera({}, {}, "UnderHidden", &hiddenParent);
  underHidden.object().tag("MainCamera");
  hiddenParent.active(false);
  EXPECT_EQ(Camera::main(), nullptr);

  Camera& first = MakeCamera({}, {}, "First");
  first.object().tag("MainCamera");
  Camera& second = MakeCamera({}, {}, "Second");
  second.object().tag("MainCamera");
  EXPECT_EQ(Camera::main(), &first);
  EXPECT_EQ(Camera::main(w_.world()), &first);

  first.enabled(false);
  EXPECT_EQ(Camera::main(), &second);
  inactive.object().active(true);
  EXPECT_EQ(Camera::main(), &inactive);  // earlier in scene order than Second
  // Takes effect at once, so the next lookup must already skip it. The reference `inactive` must
  // not be used after this.
  w_.world().DestroyNow(inactive.object());
  EXPECT_EQ(Camera::main(), &second);
  // Tagging makes it eligible, and it wins over Second by being earlier in the scene.
  untagged.object().tag("MainCamera");
  EXPECT_EQ(Camera::main(), &untagged);
}

// Cameras are created out of depth order, so creation order alone cannot pass. The two at depth 5
// show that ties keep the order of creation.
TEST_F(CameraTest, AllCamerasAreInDepthOrderSkippingDisabledOnes) {
  Camera& back = MakeCamera({}, {}, "Back");
  back.depth = -1.0f;
  Camera& overlayA = MakeCamera({}, {}, "OverlayA");
  overlayA.depth = 5.0f;
  Camera& off = MakeCamera({}, {}, "Off");
  off.enabled(false);
  Camera& middle = MakeCamera({}, {}, "Middle");
  middle.depth = 0.0f;
  Camera& overlayB = MakeCamera({}, {}, "OverlayB");
  overlayB.depth = 5.0f;
  EXPECT_EQ(Camera::allCameras(w_.world()), (std::vector<Camera*>{&back, &middle, &overlayA, &overlayB}));
}

TEST(RectText, ShowsEveryEdgeWithTwoDecimals) {
  EXPECT_EQ(ToString(Rect{0.0f, 0.0f, 1920.0f, 1080.0f}), "(x:0.00, y:0.00, width:1920.00, height:1080.00)");
  // Values are rounded, not cut off: 0.126 becomes 0.13.
  EXPECT_EQ(ToString(Rect{-1.5f, 0.126f, 3.333f, 0.0f}), "(x:-1.50, y:0.13, width:3.33, height:0.00)");
}

TEST(RenderTargetTest, HoldsClampedSizeAndReadsEdgePixels) {
  RenderTarget target(3, 2);
  EXPECT_EQ(target.pixels().size(), 6u);
  // Pixels are stored row by row, so (x, y) is at x + width * y; here 1 + 3 * 1 = 4.
  target.pixels()[1 + 3 * 1] = Rgba8{1, 2, 3, 4};
  EXPECT_EQ(target.GetPixel(1, 1), (Rgba8{1, 2, 3, 4}));
  // Row 9 is past the last row, so the read is clamped to row 1.
  EXPECT_EQ(target.GetPixel(1, 9), (Rgba8{1, 2, 3, 4}));
  EXPECT_EQ(target.GetPixel(0, 0), Rgba8{});

  // A negative side becomes 0 and a huge one kMaxSize. With no pixels there is no edge to clamp
  // to, so reads give the default colour.
  RenderTarget empty(-4, 1 << 30);
  EXPECT_EQ(empty.width(), 0);
  EXPECT_EQ(empty.height(), RenderTarget::kMaxSize);
  EXPECT_TRUE(empty.pixels().empty());
  EXPECT_EQ(empty.GetPixel(0, 0), Rgba8{});
}

}  // namespace
}  // namespace engine

namespace {

// Keeps the camera list of each Draw call, one entry per call, as plain pointers that it does not
// own.
struct CountingBackend : engine::RenderBackend {
  std::vector<std::vector<engine::Camera*>> draws;
  void Draw(const engine::DrawList& list) override { draws.push_back(list.cameras); }
};

TEST(CameraRender, DrawsOnlyThatCameraNowThroughTheBackend) {
  engine::testing::HeadlessWorld w;
  auto& a = w.Create("A").Attach<engine::Camera>();
  w.Create("B").Attach<engine::Camera>();
  EXPECT_FALSE(a.Render());  // no backend yet
  CountingBackend backend;
  engine::RenderSystem::Of(w.world()).backend(&backend);
  EXPECT_TRUE(a.Render());
  // An ASSERT, because the next line indexes draws[0] and must not run when nothing was drawn.
  ASSERT_EQ(backend.draws.size(), 1u);
  EXPECT_EQ(backend.draws[0], std::vector<engine::Camera*>{&a});
  // Locals are destroyed in reverse order, so backend goes before w; detaching it keeps the world
  // from holding a pointer to a destroyed object.
  engine::RenderSystem::Of(w.world()).backend(nullptr);
}

}  // namespace
