#include "engine/render/trail_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/routine.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

// Moves its node in OnUpdate, and notes how many trail points it could see
// at that moment.
class Mover : public Component {
public:
  std::function<void(SceneNode&)> step;
  TrailRenderer* watched = nullptr;
  std::vector<int> seenInUpdate;

  void OnUpdate() override {
    if (watched) seenInUpdate.push_back(watched->positionCount());
    if (step) step(node());
  }
};

// 0.125 s steps are exact in binary, so ages land exactly on the lifetime.
class TrailTest : public ::testing::Test {
protected:
  TrailTest() : w(1, 0.125), cursor(w.Create("Cursor")), trail(cursor.Attach<TrailRenderer>()) {
    trail.time = 1.0f;
    trail.minVertexDistance = 0.5f;
  }

  void MoveTo(float x) { cursor.node().position({x, 0.0f, 0.0f}); }

  std::vector<float> Xs() const {
    std::vector<float> xs;
    for (const Vec3& p : trail.GetPositions()) xs.push_back(p.x);
    return xs;
  }

  testing::HeadlessWorld w;
  SceneObject& cursor;
  TrailRenderer& trail;
};

TEST_F(TrailTest, RecordsANewPointOnceTheNodeIsMinVertexDistanceFromTheNewest) {
  for (float x : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.4f}) {
    MoveTo(x);
    w.StepFrames(1);
  }
  // 0.5 away counts ("at least"); 0.25 and 0.4 do not.
  EXPECT_EQ(Xs(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

TEST_F(TrailTest, PointsComeOldestFirstThroughEveryAccessor) {
  for (float x : {3.0f, 1.0f, 2.0f}) {
    MoveTo(x);
    w.StepFrames(1);
  }
  ASSERT_EQ(trail.positionCount(), 3);
  EXPECT_FLOAT_EQ(trail.GetPosition(0).x, 3.0f);
  EXPECT_FLOAT_EQ(trail.GetPosition(2).x, 2.0f);
  std::vector<Vec3> two(2);
  EXPECT_EQ(trail.GetPositions(two), 2);
  EXPECT_FLOAT_EQ(two[1].x, 1.0f);
  EXPECT_FLOAT_EQ(trail.GetPointAge(0), 0.25f);
  EXPECT_FLOAT_EQ(trail.GetPointAge(2), 0.0f);

  EXPECT_EQ(trail.GetPosition(3), Vec3(0.0f));
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "TrailRenderer.GetPosition: index 3 is out of range for 3 points"));
}

TEST_F(TrailTest, EachPointExpiresWhenItsGameTimeAgeReachesTheLifetime) {
  for (float x : {0.0f, 1.0f, 2.0f}) {  // born at 0.125, 0.25, 0.375
    MoveTo(x);
    w.StepFrames(1);
  }
  trail.emitting = false;
  w.StepFrames(5);  // time 1.0: the oldest is 0.875 old
  EXPECT_EQ(trail.positionCount(), 3);
  w.StepFrames(1);  // time 1.125: exactly 1.0 old
  EXPECT_EQ(Xs(), (std::vector<float>{1.0f, 2.0f}));
  w.StepFrames(2);
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailTest, AtTimeScaleZeroNothingAgesButMovementIsStillRecorded) {
  MoveTo(0.0f);
  w.StepFrames(1);
  w.world().time().timeScale(0.0f);
  w.StepFrames(100);
  EXPECT_EQ(trail.positionCount(), 1);
  EXPECT_FLOAT_EQ(trail.GetPointAge(0), 0.0f);

  // Gestures are read while paused, so the path keeps growing.
  MoveTo(1.0f);
  w.StepFrames(1);
  EXPECT_EQ(Xs(), (std::vector<float>{0.0f, 1.0f}));

  w.world().time().timeScale(1.0f);
  trail.emitting = false;
  w.StepFrames(8);
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailTest, ClearErasesAndRecordingRestartsFromTheNodesPlace) {
  for (float x : {0.0f, 1.0f, 2.0f}) {
    MoveTo(x);
    w.StepFrames(1);
  }
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
  MoveTo(2.2f);  // close to the erased newest point: the first point needs no distance
  w.StepFrames(1);
  EXPECT_EQ(Xs(), (std::vector<float>{2.2f}));
}

TEST_F(TrailTest, NotEmittingRecordsNothingAndKeepsWhatItHas) {
  MoveTo(0.0f);
  w.StepFrames(1);
  trail.emitting = false;
  for (float x : {1.0f, 2.0f, 3.0f}) {
    MoveTo(x);
    w.StepFrames(1);
  }
  EXPECT_EQ(Xs(), (std::vector<float>{0.0f}));
  trail.emitting = true;
  w.StepFrames(1);
  EXPECT_EQ(Xs(), (std::vector<float>{0.0f, 3.0f}));
}

TEST_F(TrailTest, HiddenOrDisabledTrailsDoNotRecord) {
  trail.enabled(false);
  MoveTo(1.0f);
  w.StepFrames(1);
  EXPECT_EQ(trail.positionCount(), 0);
  trail.enabled(true);
  cursor.active(false);
  w.StepFrames(1);
  EXPECT_EQ(trail.positionCount(), 0);
  cursor.active(true);
  w.StepFrames(1);
  EXPECT_EQ(trail.positionCount(), 1);
}

TEST_F(TrailTest, AMoveMadeInOnUpdateIsRecordedInTheSameFrame) {
  auto& mover = cursor.Attach<Mover>();
  mover.watched = &trail;
  float x = 0.0f;
  mover.step = [&x](SceneNode& n) {
    x += 1.0f;
    n.position({x, 0.0f, 0.0f});
  };
  w.StepFrames(3);
  EXPECT_EQ(Xs(), (std::vector<float>{1.0f, 2.0f, 3.0f}));
  // A reader in OnUpdate sees the points of the frames before its own.
  EXPECT_EQ(mover.seenInUpdate, (std::vector<int>{0, 1, 2}));
}

Routine MoveEveryFrame(SceneNode& n) {
  for (float x = 1.0f; x <= 3.0f; x += 1.0f) {
    n.position({x, 0.0f, 0.0f});
    co_await NextFrame{};
  }
}

TEST_F(TrailTest, AMoveMadeByARoutineIsRecordedInTheSameFrame) {
  auto& host = cursor.Attach<Mover>();
  host.StartRoutine(MoveEveryFrame(cursor.node()));  // its first step puts the node at 1 at once
  // Each frame the routine moves on in the Routines stage before the trail
  // records, so x = 1 is never seen.
  w.StepFrames(1);
  EXPECT_EQ(Xs(), (std::vector<float>{2.0f}));
  w.StepFrames(1);
  EXPECT_EQ(Xs(), (std::vector<float>{2.0f, 3.0f}));
}

TEST_F(TrailTest, AddedPointsAreRecordedNowAndAgeLikeTheOthers) {
  w.StepFrames(1);  // records (0, 0, 0) at 0.125
  trail.emitting = false;
  const std::vector<Vec3> extra{{5, 0, 0}, {6, 0, 0}};
  w.StepFrames(3);
  trail.AddPositions(extra);  // at 0.5
  trail.SetPosition(0, {-1, 0, 0});
  EXPECT_EQ(Xs(), (std::vector<float>{-1.0f, 5.0f, 6.0f}));
  w.StepFrames(5);  // 1.125: only the first has lived 1 s
  EXPECT_EQ(Xs(), (std::vector<float>{5.0f, 6.0f}));
}

TEST_F(TrailTest, WidthAndColourRunFromTheHeadToTheTail) {
  trail.startWidth = 2.0f;
  trail.endWidth = 0.0f;
  trail.widthMultiplier = 0.5f;
  trail.startColor = {1, 0, 0, 1};
  trail.endColor = {0, 0, 1, 0};
  EXPECT_FLOAT_EQ(trail.WidthAt(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(trail.WidthAt(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(trail.WidthAt(7.0f), 0.0f);
  EXPECT_EQ(trail.ColorAt(1.0f), Color(0, 0, 1, 0));

  // Colours outside 0..1 are kept as given.
  trail.startColor = {255, 255, 255, 255};
  EXPECT_EQ(trail.ColorAt(0.0f), Color(255, 255, 255, 255));
}

TEST_F(TrailTest, GeometryReachesTheNodeAndIsWidestAtTheHead) {
  trail.startWidth = 1.0f;
  trail.endWidth = 0.0f;
  for (float x : {0.0f, 1.0f, 2.0f}) {
    MoveTo(x);
    w.StepFrames(1);
  }
  MoveTo(2.3f);  // not yet a point, but the drawn head follows the node
  const ColoredGeometry g = trail.BuildGeometry({0.0f, 0.0f, -10.0f});
  ASSERT_EQ(g.vertices.size(), 8u);
  EXPECT_FLOAT_EQ((g.vertices[6].position.x + g.vertices[7].position.x) * 0.5f, 2.3f);
  EXPECT_NEAR(glm::distance(g.vertices[6].position, g.vertices[7].position), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(g.vertices[0].position, g.vertices[1].position), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
