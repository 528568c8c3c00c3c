// Queries see the scene as it is at the moment they are asked: no frame has
// to pass after a move, a switch or a destruction.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/rigidbody.h"
#include "physics_scene.h"

namespace {

using engine::Vec3;
using physicstest::PhysicsScene;

// The distance a ray along +z from (x, y, 0) travels before it hits, or -1.
float RayAt(engine::PhysicsWorld& physics, float x, float y = 0.0f) {
  auto hit = physics.CastRay({x, y, 0}, {0, 0, 1});
  return hit ? hit->distance : -1.0f;
}

TEST(QueryFreshness, MovesAndResizesAreSeenByTheNextQuery) {
  PhysicsScene s;
  auto& holder = s.At("Holder", {0, 0, 0});
  auto& ball = s.w.Create("Ball", &holder).Attach<engine::SphereCollider>();
  ball.node().localPosition({0, 0, 10});
  ball.radius = 1.0f;
  EXPECT_NEAR(RayAt(s.physics, 0), 9.0f, 1e-3f);

  ball.node().localPosition({5, 0, 10});
  EXPECT_EQ(RayAt(s.physics, 0), -1.0f);
  EXPECT_NEAR(RayAt(s.physics, 5), 9.0f, 1e-3f);

  holder.node().position({-5, 0, 20});  // the parent carries the child
  EXPECT_EQ(RayAt(s.physics, 5), -1.0f);
  EXPECT_NEAR(RayAt(s.physics, 0), 29.0f, 1e-3f);

  ball.radius = 2.0f;
  EXPECT_NEAR(RayAt(s.physics, 0), 28.0f, 1e-3f);
  EXPECT_NEAR(RayAt(s.physics, 0, 1.9f), 30.0f - std::sqrt(4.0f - 1.9f * 1.9f), 1e-2f);

  holder.node().localScale(Vec3(0.5f));  // halves the radius and the child's offset
  EXPECT_NEAR(RayAt(s.physics, -2.5f), 24.0f, 1e-3f);
  EXPECT_EQ(RayAt(s.physics, -2.5f, 1.5f), -1.0f);

  // Far beyond everything seen so far: rays without a length limit still reach it.
  holder.node().position({0, 0, 5000});
  EXPECT_NEAR(RayAt(s.physics, 2.5f), 5004.0f, 1e-2f);
  EXPECT_TRUE(s.physics.OverlapSphere({-2.5f, 0, 25}, 0.5f).empty());
}

// A collider whose node stays still is left as placed until one of its own
// fields changes: each field must count.
TEST(QueryFreshness, EveryShapeFieldOfAStillColliderIsSeenByTheNextQuery) {
  PhysicsScene s;
  auto& box = s.At("Box", {0, 0, 10}).Attach<engine::BoxCollider>();
  auto& capsule = s.At("Capsule", {20, 0, 10}).Attach<engine::CapsuleCollider>();
  EXPECT_NEAR(RayAt(s.physics, 0), 9.5f, 1e-3f);
  EXPECT_NEAR(RayAt(s.physics, 20), 9.5f, 1e-3f);
  struct Step {
    const char* what;
    std::function<void()> change;
    float x;
    float distance;
  };
  const Step steps[] = {
      {"box size", [&] { box.size = Vec3(4.0f); }, 0, 8.0f},
      {"box centre", [&] { box.center = Vec3(0, 0, 1); }, 0, 9.0f},
      {"capsule radius", [&] { capsule.radius = 2.0f; }, 20, 8.0f},
      {"capsule direction", [&] { capsule.direction = engine::CapsuleCollider::kZ; }, 20, 8.0f},
      {"capsule height", [&] { capsule.height = 8.0f; }, 20, 6.0f},
      {"capsule centre", [&] { capsule.center = Vec3(0, 0, -1); }, 20, 5.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_NEAR(RayAt(s.physics, step.x), step.distance, 1e-3f);
  }
}

TEST(QueryFreshness, SwitchingOffHidingAndRelayeringAreSeenByTheNextQuery) {
  PhysicsScene s;
  auto& parent = s.At("Parent", {0, 0, 0});
  auto& ball = s.w.Create("Ball", &parent).Attach<engine::SphereCollider>();
  ball.node().position({0, 0, 10});
  ASSERT_GT(RayAt(s.physics, 0), 0.0f);

  const std::pair<const char*, std::function<void(bool)>> switches[] = {
      {"collider enabled", [&](bool on) { ball.enabled(on); }},
      {"object active", [&](bool on) { ball.object().active(on); }},
      {"parent active", [&](bool on) { parent.active(on); }},
      {"layer", [&](bool on) { ball.object().layer(on ? 0 : engine::LayerMask::kNoQueryLayer); }},
  };
  for (const auto& [name, set] : switches) {
    set(false);
    EXPECT_EQ(RayAt(s.physics, 0), -1.0f) << name << " off";
    EXPECT_TRUE(s.physics.OverlapSphere({0, 0, 10}, 0.1f).empty()) << name << " off";
    set(true);
    EXPECT_NEAR(RayAt(s.physics, 0), 9.5f, 1e-3f) << name << " on";
  }

  ball.isTrigger = true;
  EXPECT_FALSE(s.physics.CastRay({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerMask::DefaultQueryLayers(),
                                 engine::TriggerHits::Skip));
  ball.isTrigger = false;
  EXPECT_TRUE(s.physics.CastRay({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerMask::DefaultQueryLayers(),
                                engine::TriggerHits::Skip));
}

class Hook : public engine::Component {
public:
  std::function<void()> onUpdate;
  void OnUpdate() override {
    if (onUpdate) onUpdate();
  }
};

TEST(QueryFreshness, DestroyedObjectsAndCollidersAreGoneFromQueries) {
  PhysicsScene s;
  auto& later = s.Sphere("Later", {0, 0, 10}, 1.0f);
  auto& now = s.Sphere("Now", {10, 0, 10}, 1.0f);
  auto& part = s.Sphere("Part", {20, 0, 10}, 1.0f);
  s.At("Keeper", {30, 0, 10}).Attach<engine::BoxCollider>();  // keeps the world non-empty

  bool seenAfterDeferredDestroy = false;
  auto& hook = s.At("Hook", {100, 0, 0}).Attach<Hook>();
  hook.onUpdate = [&] {
    if (s.w.frame() != 2) return;
    s.w.world().Destroy(later.object());
    seenAfterDeferredDestroy = s.physics.OverlapSphere({0, 0, 10}, 0.1f).size() == 1;
  };
  s.w.StepFrames(2);
  EXPECT_TRUE(seenAfterDeferredDestroy);  // destruction comes at the end of the frame
  EXPECT_EQ(RayAt(s.physics, 0), -1.0f);
  EXPECT_TRUE(s.physics.OverlapSphere({0, 0, 10}, 0.1f).empty());
  EXPECT_FALSE(s.physics.SweepSphere({0, 0, 10}, 0.5f, {0, 0, 1}, 1.0f));

  s.w.world().DestroyNow(now.object());
  EXPECT_EQ(RayAt(s.physics, 10), -1.0f);

  s.w.world().DestroyNow(part);  // the component alone
  EXPECT_EQ(RayAt(s.physics, 20), -1.0f);
  EXPECT_NEAR(RayAt(s.physics, 30), 9.5f, 1e-3f);

  // Objects made later may reuse the freed memory; they are new colliders.
  auto& fresh = s.Sphere("Fresh", {0, 0, 10}, 1.0f);
  EXPECT_EQ(s.physics.CastRay({0, 0, 0}, {0, 0, 1})->collider, &fresh);
  s.w.StepFrames(1);
  EXPECT_EQ(PhysicsScene::Names(s.physics.OverlapSphere({15, 0, 10}, 20.0f)), "Keeper,Fresh");
}

TEST(QueryFreshness, AnOutOfRangePlacementLeavesPhysicsWithOneWarning) {
  PhysicsScene s;
  auto& lost = s.Sphere("Lost", {0, 0, 10}, 1.0f);
  s.Sphere("Other", {10, 0, 10}, 1.0f);
  const char* warning = "The Sphere collider of \"Lost\" is out of range and takes no part in physics";

  lost.node().position({std::numeric_limits<float>::quiet_NaN(), 0, 10});
  EXPECT_EQ(RayAt(s.physics, 0), -1.0f);
  EXPECT_NEAR(RayAt(s.physics, 10), 9.0f, 1e-3f);
  lost.node().position({0, 0, 1e9f});
  EXPECT_TRUE(s.physics.OverlapSphere({0, 0, 1e9f}, 5.0f, engine::LayerMask::Everything()).empty());
  s.w.StepFrames(3);
  EXPECT_EQ(s.w.log().Count(engine::LogLevel::Warning, warning), 1u);

  lost.node().position({0, 0, 10});
  EXPECT_NEAR(RayAt(s.physics, 0), 9.0f, 1e-3f);
  lost.radius = std::numeric_limits<float>::infinity();
  EXPECT_EQ(RayAt(s.physics, 0), -1.0f);
  EXPECT_EQ(s.w.log().Count(engine::LogLevel::Warning, warning), 2u);  // once per time it goes out
}

TEST(QueryFreshness, APhysicsWorldMadeLaterTakesTheCollidersAlreadyOn) {
  engine::testing::HeadlessWorld w;
  auto& on = w.Create("On").Attach<engine::SphereCollider>();
  on.node().position({0, 0, 10});
  auto& off = w.Create("Off").Attach<engine::SphereCollider>();
  off.node().position({10, 0, 10});
  off.enabled(false);
  w.StepFrames(1);
  {
    engine::PhysicsWorld physics(w.world());
    EXPECT_EQ(w.world().Service<engine::PhysicsWorld>(), &physics);
    EXPECT_EQ(PhysicsScene::NameOf(physics.CastRay({0, 0, 0}, {0, 0, 1})), "On");
    EXPECT_FALSE(physics.CastRay({10, 0, 0}, {0, 0, 1}));
    off.enabled(true);
    EXPECT_EQ(PhysicsScene::NameOf(physics.CastRay({10, 0, 0}, {0, 0, 1})), "Off");
  }
  EXPECT_EQ(w.world().Service<engine::PhysicsWorld>(), nullptr);
  // Colliders outlive the physics world without harm.
  off.enabled(false);
  w.world().DestroyNow(on.object());
  w.StepFrames(1);
}

}  // namespace
