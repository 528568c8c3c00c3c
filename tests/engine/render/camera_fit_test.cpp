#include "engine/render/camera_fit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

void ExpectNearVec(Vec3 actual, Vec3 expected, const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << where << " x";
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << where << " y";
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << where << " z";
}

class CameraFitTest : public ::testing::Test {
protected:
  CameraFitTest() : savedWidth_(Screen::width()), savedHeight_(Screen::height()) { Screen::SetSize(1280, 720); }
  ~CameraFitTest() override { Screen::SetSize(savedWidth_, savedHeight_); }

  // A camera placed for wide screens, looking down the field along +z, and
  // turned a quarter over it for upright ones.
  CameraFit& MakeCamera(bool portrait) {
    SceneObject& object = w_.Create("Camera");
    object.node().position(kPlaced);
    object.node().eulerDegrees(kPlacedTurn);
    camera_ = &object.Attach<Camera>();
    camera_->fieldOfView = 45.0f;
    CameraFit& fit = object.Attach<CameraFit>();
    fit.designAspect = 16.0f / 9.0f;
    fit.focusDistance = 10.0f;
    fit.portrait = portrait;
    fit.portraitPosition = kUpright;
    fit.portraitRotation = kUprightTurn;
    fit.portraitFieldOfView = 70.0f;
    fit.portraitDesignAspect = 0.5f;
    fit.portraitFocusDistance = 8.0f;
    return fit;
  }

  // Where the camera stands when it backs away `factor` times its distance
  // from the point `focus` ahead of `at`, looking along `turn`.
  static Vec3 BackedAway(Vec3 at, Vec3 turn, float focus, float factor) {
    const Vec3 forward = FromEulerDegrees(turn) * kForward;
    return at + forward * focus - forward * (focus * factor);
  }

  static constexpr Vec3 kPlaced{0.0f, 10.0f, -8.0f};
  static constexpr Vec3 kPlacedTurn{50.0f, 0.0f, 0.0f};
  static constexpr Vec3 kUpright{-1.0f, 12.0f, 0.0f};
  static constexpr Vec3 kUprightTurn{80.0f, 90.0f, 0.0f};

  testing::HeadlessWorld w_;
  Camera* camera_ = nullptr;

private:
  int savedWidth_;
  int savedHeight_;
};

// One camera through a phone turned about and windows of several shapes: each
// frame sees the placement its screen's shape calls for, and a wide screen
// after an upright one gets the scene's own placement and view angle back.
TEST_F(CameraFitTest, UprightScreensSeeThePortraitPlacementAndWideOnesTheScenes) {
  CameraFit& fit = MakeCamera(true);
  struct Case {
    int width, height;
    bool portrait;
    Vec3 position;
    Vec3 turn;
    float fieldOfView;
    float factor;
  };
  const std::vector<Case> cases = {
      {1280, 720, false, kPlaced, kPlacedTurn, 45.0f, 1.0f},
      {390, 780, true, kUpright, kUprightTurn, 70.0f, 1.0f},   // exactly the portrait design
      {720, 1280, true, kUpright, kUprightTurn, 70.0f, 1.0f},  // wider than it: the same placement
      {300, 800, true, BackedAway(kUpright, kUprightTurn, 8.0f, 0.5f / 0.375f), kUprightTurn, 70.0f, 0.5f / 0.375f},
      {1920, 1080, false, kPlaced, kPlacedTurn, 45.0f, 1.0f},
      // Square is not narrower than tall: the wide placement, backed away.
      {800, 800, false, BackedAway(kPlaced, kPlacedTurn, 10.0f, 16.0f / 9.0f), kPlacedTurn, 45.0f, 16.0f / 9.0f},
      {390, 844, true, BackedAway(kUpright, kUprightTurn, 8.0f, 0.5f / (390.0f / 844.0f)), kUprightTurn, 70.0f,
       0.5f / (390.0f / 844.0f)},
      {1280, 720, false, kPlaced, kPlacedTurn, 45.0f, 1.0f},
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    Screen::SetSize(c.width, c.height);
    w_.StepFrames(1);
    EXPECT_EQ(fit.inPortrait(), c.portrait) << where;
    EXPECT_NEAR(fit.distanceFactor(), c.factor, 1e-4f) << where;
    EXPECT_FLOAT_EQ(camera_->fieldOfView, c.fieldOfView) << where;
    ExpectNearVec(camera_->node().position(), c.position, where);
    ExpectNearVec(camera_->forward(), FromEulerDegrees(c.turn) * kForward, where + " forward");
    ExpectNearVec(camera_->up(), FromEulerDegrees(c.turn) * kUp, where + " up");
  }
}

// A camera without a portrait placement keeps the old behaviour on upright
// screens: its own angle, backed away to keep the scene's width.
TEST_F(CameraFitTest, WithoutAPortraitPlacementAnUprightScreenOnlyBacksAway) {
  CameraFit& fit = MakeCamera(false);
  Screen::SetSize(390, 844);
  w_.StepFrames(1);
  const float factor = (16.0f / 9.0f) / (390.0f / 844.0f);
  EXPECT_FALSE(fit.inPortrait());
  EXPECT_NEAR(fit.distanceFactor(), factor, 1e-4f);
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 45.0f);
  ExpectNearVec(camera_->node().position(), BackedAway(kPlaced, kPlacedTurn, 10.0f, factor), "390x844");
  ExpectNearVec(camera_->forward(), FromEulerDegrees(kPlacedTurn) * kForward, "forward");
}

}  // namespace
}  // namespace engine
