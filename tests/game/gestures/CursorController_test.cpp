// The cursor as a player and a designer meet it: which camera it takes, how
// it follows the pointer, what a missing piece does, and the slice framing.

#include "game/gestures/CursorController.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/display.h"
#include "engine/render/outline.h"
#include "engine/render/trail_renderer.h"
#include "tests/game/gestures/gesture_level_test.h"

namespace {

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;
using Game::Enemy;

// Puts a Display service on top of the level fixture and adds lookups for the cameras, the trail
// and an enemy's aim point. The tests drive Press, MoveTo and Release as pixels, then read the
// cursor, the recognisers and the log. UseDisplay comes before LoadLevel, because the camera is
// chosen while the level loads.
class CursorControllerTest : public gametest::GestureLevelTest {
protected:
  // The display as the app makes it from --editor and --mobile.
  void UseDisplay(bool editor, bool mobile) {
    display.ApplyFlags({editor, mobile});
    w.world().SetService<engine::Display>(&display);
  }
  // The world holds only a pointer to `display`, a member of this class that is destroyed before
  // the inherited world, so the service is cleared first.
  void TearDown() override { w.world().SetService<engine::Display>(nullptr); }

  // Compares root names only, so a child is not found, and an inactive root is: the camera cases
  // read active() on the camera that was turned off. Null when no root has the name.
  engine::SceneObject* Object(const char* name) {
    for (engine::SceneObject* root : w.world().AllRoots())
      if (root->name() == name) return root;
    return nullptr;
  }
  engine::TrailRenderer& Trail() { return *w.world().Find("GameCursor/Trail")->Find<engine::TrailRenderer>(); }
  // The pixel of a point half a unit above the enemy's origin, so that a press aims at its body
  // and not at its feet.
  Vec2 Aim(const Enemy& enemy) const { return ScreenOf(enemy.node().position() + Vec3(0, 0.5f, 0)); }

  engine::Display display;
};

struct CameraCase {
  const char* name;
  // `mobileCameraOn` is the state the scene starts in; the two flags are what the app was started
  // with. The last two fields are the states the cameras must be left in.
  bool editor, mobile, mobileCameraOn;
  const char* chosen;
  bool mobileOnAfter, desktopOnAfter;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraChoiceTest : public CursorControllerTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraChoiceTest, TheCameraIsChosenByPlatformAndInTheEditorByWhichOneIsOn) {
  const CameraCase& c = GetParam();
  UseDisplay(c.editor, c.mobile);
  SceneOptions options;
  options.mobileCameraActive = c.mobileCameraOn;
  LoadLevel(options);

  EXPECT_EQ(cursor->GetCamera()->object().name(), c.chosen);
  EXPECT_EQ(Object("Cam-Mobile")->active(), c.mobileOnAfter);
  EXPECT_EQ(Object("Main Camera")->active(), c.desktopOnAfter);
  // The log line carries the camera's name and its pixel rectangle, so this also pins the default
  // viewport to the full 1280x720 window.
  const std::string line = std::string("CursorController utilise la caméra: ") + c.chosen +
                           " (pixelRect=(x:0.00, y:0.00, width:1280.00, height:720.00))";
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, line));
}

// Outside the editor the platform decides and the other camera goes off:
// "desktop_with_the_mobile_camera_on" starts with the mobile camera on and ends with it off, and
// "phone" turns it on. In the editor both are left as they were, so the last row ends with two
// active cameras.
INSTANTIATE_TEST_SUITE_P(
    Platforms, CameraChoiceTest,
    ::testing::Values(CameraCase{"desktop", false, false, false, "Main Camera", false, true},
                      CameraCase{"desktop_with_the_mobile_camera_on", false, false, true, "Main Camera", false, true},
                      CameraCase{"phone", false, true, false, "Cam-Mobile", true, false},
                      CameraCase{"editor", true, false, false, "Main Camera", false, true},
                      CameraCase{"editor_with_the_mobile_camera_on", true, true, true, "Cam-Mobile", true, true}),
    [](const ::testing::TestParamInfo<CameraCase>& tested) { return std::string(tested.param.name); });

TEST_F(CursorControllerTest, TheCursorStandsOnItsPlaneUnderThePointer) {
  LoadLevel();
  const Vec3 target = OnCursorPlane(0.3f, -0.2f);
  MoveTo(ScreenOf(target));
  EXPECT_NEAR(glm::distance(cursor->node().position(), target), 0.0f, 1e-4f);
  // Depth along the view axis, not straight distance: a point off the centre lies farther than 2
  // units from the camera but is still 2 deep.
  EXPECT_NEAR(glm::dot(cursor->node().position() - camera->node().position(), camera->forward()), 2.0f, 1e-4f);
}

TEST_F(CursorControllerTest, WithoutACameraTheCursorStaysPutButSlicesStillBeginAndEnd) {
  SceneOptions options;
  options.fields["CursorController"] = {{"camPC", nullptr}};
  LoadLevel(options);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "CursorController: aucune caméra assignée !"));
  const Vec3 before = cursor->node().position();
  Press(Vec2(300, 300));
  EXPECT_TRUE(cursor->IsSlicing());
  MoveTo(Vec2(600, 400));
  // Compared exactly, since without a camera the position must not be written at all, not even
  // with a nearly equal value.
  EXPECT_EQ(cursor->node().position(), before);
  Release(Vec2(600, 400));
  EXPECT_FALSE(cursor->IsSlicing());
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "OnPointerRelease called."));
  // The tap passes its movement test and finds no camera.
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "La caméra n'est pas assignée dans TapDetector."));
}

TEST_F(CursorControllerTest, AMissingRecogniserIsReportedAtEveryPressAndSkipped) {
  SceneOptions options;
  options.omit = {"CirclePatternDetector", "CutPatternDetector", "TapPatternDetector"};
  LoadLevel(options);
  // Two whole slices tell a warning given at each press from one given once at load: each text
  // must appear exactly twice.
  for (int slice = 0; slice < 2; ++slice) {
    Press(Vec2(640, 360));
    MoveTo(Vec2(700, 380));
    Release(Vec2(700, 380));
  }
  for (const char* warning : {"CircleDetector is NULL in CursorController", "CutDetector is NULL in CursorController",
                              "TapDetector is NULL in CursorController"})
    EXPECT_EQ(CountLines(warning), 2) << warning;
  // With no circle recogniser to ask, the answer is a plain false.
  EXPECT_FALSE(cursor->CircleFormedThisSlice());
}

TEST_F(CursorControllerTest, APressStartsASliceThatErasesTheTrailAndASecondPressStartsAgain) {
  LoadLevel();
  std::vector<Vec2> stroke;
  // Ten points from x = 300 to x = 480, left unreleased; the trail keeps one position for each.
  for (int i = 0; i < 10; ++i) stroke.emplace_back(300.0f + 20.0f * static_cast<float>(i), 300.0f);
  Stroke(stroke, false);
  EXPECT_TRUE(Trail().emitting);
  EXPECT_EQ(Trail().positionCount(), 10);
  EXPECT_GT(cut->totalDistanceTraveled(), 0.0f);

  Press(Vec2(900, 500));  // no release in between
  EXPECT_TRUE(cursor->IsSlicing());
  EXPECT_EQ(Trail().positionCount(), 1) << "erased, then the new press point";
  EXPECT_EQ(cut->totalDistanceTraveled(), 0.0f);
  Release(Vec2(900, 500));
  // The release is where the second press was, so the movement is zero. Measured from the first
  // press at (300, 300) it would be hundreds of pixels and no tap.
  EXPECT_TRUE(tap->tappedThisSlice()) << "the tap measures from the second press";
  EXPECT_FALSE(Trail().emitting);
  EXPECT_FALSE(cut->isSlicing());
}

TEST_F(CursorControllerTest, AReleaseWithoutAPressStillTriesATapFromTheLastPress) {
  LoadLevel();
  // This enemy requires a circle, so a tap is logged but does not kill it, and it is still there
  // for the second release to hit.
  Enemy& enemy = Spawn("test/circle", {0, 0, 0});
  Press(Aim(enemy));
  Release(Aim(enemy));
  Release(Aim(enemy));
  EXPECT_EQ(CountLines("Ennemy Circler hit with pattern Tap, requires Circle"), 2);
  EXPECT_EQ(CountLines("OnPointerRelease called."), 2);
  EXPECT_FALSE(enemy.isDead);
}

TEST_F(CursorControllerTest, GesturesDoNothingWhileTheLevelIsPausedAndCountOnceItResumes) {
  LoadLevel();
  Enemy& tapper = Spawn("test/tap", {-1, 0, 0});
  Enemy& cutter = Spawn("test/cut", {2, 0, 2});
  manager->TogglePause();
  // The toggle is given a frame to take effect before the state is read; the resume below does the
  // same.
  w.StepFrames(1);
  ASSERT_EQ(manager->state(), Game::State::Pause);

  std::vector<Vec2> stroke;
  // Thirteen points, 90 pixels apart, from x = 100 to x = 1180 at the cutter's height on the
  // screen. The same lambda runs paused and resumed, so only the pause can explain a different
  // outcome.
  for (int i = 0; i <= 12; ++i) stroke.emplace_back(100.0f + 90.0f * static_cast<float>(i), Aim(cutter).y);
  const auto strokes = [&] {
    Press(Aim(tapper));
    Release(Aim(tapper));
    Stroke(stroke);
  };
  strokes();
  EXPECT_FALSE(tapper.isDead);
  EXPECT_FALSE(cutter.isDead);
  EXPECT_EQ(CountLines("CutPatternDetector: Cut on"), 0);
  EXPECT_EQ(CountLines("OnPointerRelease called."), 0);

  manager->TogglePause();
  w.StepFrames(1);
  strokes();
  EXPECT_TRUE(tapper.isDead);
  EXPECT_TRUE(cutter.isDead);
  EXPECT_EQ(CountLines("CutPatternDetector: Cut on Cutter"), 1);
  // A distance divided by a zero time step would print as inf, so no speed may be taken over time
  // that stood still during the pause.
  EXPECT_EQ(CountLines("speed: inf"), 0);
}

TEST_F(CursorControllerTest, TheTapAimsWhereTheCursorStandsWhateverTheCamerasViewport) {
  SceneOptions options;
  LoadLevel(options);
  // Changed after loading and before the aim is worked out, so the cursor and the tap must both
  // follow the camera's current viewport, not the one it loaded with.
  camera->rect = engine::Rect{0.25f, 0.2f, 0.5f, 0.6f};
  Enemy& enemy = Spawn("test/tap", {0.5f, 0, 0.5f});
  const Vec2 aim = Aim(enemy);
  Press(aim);
  Release(aim);
  // The cursor stands on the enemy on the screen, and the tap's ray passes through the cursor.
  EXPECT_NEAR(glm::distance(ScreenOf(cursor->node().position()), aim), 0.0f, 0.01f);
  const engine::Ray& ray = tap->lastRay();
  const Vec3 toCursor = cursor->node().position() - ray.origin;
  // The cross product's length with a unit direction is the cursor's perpendicular distance from
  // the ray, so near zero means that the ray passes through it.
  EXPECT_NEAR(glm::length(glm::cross(toCursor, ray.direction)), 0.0f, 1e-4f);
  EXPECT_TRUE(enemy.isDead);
}

}  // namespace
