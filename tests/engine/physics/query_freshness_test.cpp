// Queries see the scene as it is at the moment they are asked: no frame has
// to pass after a move, a switch or a destruction.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "engine/physics/rigidbody.h"
#include "physics_scene.h"

namespace {

using engine::Vec3;
using physicstest::PhysicsScene;

// The distance a ray along +z from (x, y, 0) travels before it hits, or -1.
float RayAt(engine::PhysicsWorld& physics, float x, float y = 0.0f) {
  // Uses the default mask and trigger setting and gives no length limit. A hit's distance is not
  // negative, so -1 can't be mistaken for one.
  auto hit = physics.CastRay({x, y, 0}, {0, 0, 1});
  return hit ? hit->distance : -1.0f;
}

// The queries follow each change directly, with no frame stepped between. After a move the old
// lane is asked as well as the new one, since a stale placement could otherwise go unnoticed.
TEST(QueryFreshness, MovesAndResizesAreSeenByTheNextQuery) {
  PhysicsScene s;
  auto& holder = s.At("Holder", {0, 0, 0});
  auto& ball = s.w.Create("Ball", &holder).Attach<engine::SphereCollider>();
  ball.node().localPosition({0, 0, 10});
  ball.radius(1.0f);
  // Centre at z 10 less radius 1 gives 9.
  EXPECT_NEAR(RayAt(s.physics, 0), 9.0f, 1e-3f);

  ball.node().localPosition({5, 0, 10});
  EXPECT_EQ(RayAt(s.physics, 0), -1.0f);
  EXPECT_NEAR(RayAt(s.physics, 5), 9.0f, 1e-3f);

  // The child keeps its local offset (5, 0, 10), so it lands on (-5, 0, 20) + (5, 0, 10) = (0, 0,
  // 30), and the ray meets it at 30 - 1 = 29.
  holder.node().position({-5, 0, 20});  // the parent carries the child
  EXPECT_EQ(RayAt(s.physics, 5), -1.0f);
  EXPECT_NEAR(RayAt(s.physics, 0), 29.0f, 1e-3f);

  ball.radius(2.0f);
  EXPECT_NEAR(RayAt(s.physics, 0), 28.0f, 1e-3f);
  // At height 1.9 the ray would miss the old radius of 1. With radius 2 it enters sqrt(4 - 3.61),
  // about 0.62, before the centre, so at about 29.38. Close to the rim small errors grow, hence
  // the wider tolerance.
  EXPECT_NEAR(RayAt(s.physics, 0, 1.9f), 30.0f - std::sqrt(4.0f - 1.9f * 1.9f), 1e-2f);

  // The offset (5, 0, 10) becomes (2.5, 0, 5), which puts the centre at (-2.5, 0, 25). The radius
  // goes from 2 to 1, so the hit is at 24, and a ray at height 1.5 now passes above the ball.
  holder.node().localScale(Vec3(0.5f));  // halves the radius and the child's offset
  EXPECT_NEAR(RayAt(s.physics, -2.5f), 24.0f, 1e-3f);
  EXPECT_EQ(RayAt(s.physics, -2.5f, 1.5f), -1.0f);

  // Far beyond everything seen so far: rays without a length limit still reach it.
  holder.node().position({0, 0, 5000});
  // The centre is at (2.5, 0, 5005) and the radius is 1, so the hit is at 5004. Floats near 5000
  // are about 0.0005 apart, which calls for the wider tolerance.
  EXPECT_NEAR(RayAt(s.physics, 2.5f), 5004.0f, 1e-2f);
  EXPECT_TRUE(s.physics.OverlapSphere({-2.5f, 0, 25}, 0.5f).empty());
}

// A collider whose node stays still is left as placed until one of its own
// fields changes: each field must count.
TEST(QueryFreshness, EveryShapeFieldOfAStillColliderIsSeenByTheNextQuery) {
  PhysicsScene s;
  auto& box = s.At("Box", {0, 0, 10}).Attach<engine::BoxCollider>();
  auto& capsule = s.At("Capsule", {20, 0, 10}).Attach<engine::CapsuleCollider>();
  // Both shapes still have their default sizes, and both reach 0.5 towards the ray: 10 - 0.5 =
  // 9.5. These first queries also make physics place them before any field changes.
  EXPECT_NEAR(RayAt(s.physics, 0), 9.5f, 1e-3f);
  EXPECT_NEAR(RayAt(s.physics, 20), 9.5f, 1e-3f);
  // One field change, the lane to ask afterwards and the distance expected there.
  struct Step {
    const char* what;
    std::function<void()> change;
    float x;
    float distance;
  };
  // The steps build on each other, so their order matters. Box: size 4 gives 10 - 2 = 8, then
  // centre +1 gives 11 - 2 = 9. Capsule: radius 2 gives 8, and turning it along z leaves 8, as it
  // is no longer than its diameter. Height 8 then reaches 4 along z, giving 6; had the turn been
  // missed, this would still be 8. Centre -1 gives 9 - 4 = 5.
  const Step steps[] = {
      {"box size", [&] { box.size(Vec3(4.0f)); }, 0, 8.0f},
      {"box centre", [&] { box.center(Vec3(0, 0, 1)); }, 0, 9.0f},
      {"capsule radius", [&] { capsule.radius(2.0f); }, 20, 8.0f},
      {"capsule direction", [&] { capsule.direction(engine::CapsuleCollider::kZ); }, 20, 8.0f},
      {"capsule height", [&] { capsule.height(8.0f); }, 20, 6.0f},
      {"capsule centre", [&] { capsule.center(Vec3(0, 0, -1)); }, 20, 5.0f},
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
  // The ball must be seen before anything is switched; otherwise the "off" checks would pass
  // without proving anything.
  ASSERT_GT(RayAt(s.physics, 0), 0.0f);

  // Each entry hides the ball with `false` and brings it back with `true`, so the next entry
  // starts from a visible ball. The layer entry leaves the collider enabled and moves it to the
  // layer that the default mask leaves out.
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

  // The same ray is asked twice with triggers skipped, so the change of `isTrigger` alone decides
  // whether it hits.
  ball.isTrigger(true);
  EXPECT_FALSE(s.physics.CastRay({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerMask::DefaultQueryLayers(),
                                 engine::TriggerHits::Skip));
  ball.isTrigger(false);
  EXPECT_TRUE(s.physics.CastRay({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerMask::DefaultQueryLayers(),
                                engine::TriggerHits::Skip));
}

// The cut asks many overlap queries in a row; whatever changes between two of
// them, by any path, is seen by the second.
TEST(QueryFreshness, AChangeBetweenTwoOverlapQueriesIsSeenByTheSecond) {
  struct Case {
    const char* what;
    // Changes the scene after a first query found the ball at (0, 0, 10).
    std::function<void(engine::SceneObject& grandparent, engine::SceneObject& parent, engine::SphereCollider& ball,
                       engine::SceneObject& other)>
        change;
    // Where the ball is to be found afterwards, if anywhere.
    std::optional<Vec3> foundAt;
    // Whether it is still at (0, 0, 10).
    bool stillThere;
  };
  using Object = engine::SceneObject;
  using Ball = engine::SphereCollider;
  // The ball starts at (0, 0, 10) with radius 0.5. Scaling the parent by 4 or setting the radius
  // to 2 makes it reach z 12, so it is found at 11.8, where the old surface ended at 10.5; its
  // centre stays covered, hence `stillThere` is true. The shrunk radius of 0.1 also still covers
  // the centre.
  const Case cases[] = {
      {"own node moved",
       [](Object&, Object&, Ball& b, Object&) {
         b.node().position({5, 0, 10});
       },
       Vec3(5, 0, 10), false},
      {"parent moved",
       [](Object&, Object& p, Ball&, Object&) {
         p.node().Translate({5, 0, 0});
       },
       Vec3(5, 0, 10), false},
      {"grandparent moved",
       [](Object& g, Object&, Ball&, Object&) {
         g.node().Translate({0, 5, 0});
       },
       Vec3(0, 5, 10), false},
      {"grandparent turned",
       [](Object& g, Object&, Ball&, Object&) {
         // A quarter turn about y carries +z onto +x, so (0, 0, 10) goes to (10, 0, 0).
         g.node().eulerDegrees({0, 90, 0});
       },
       Vec3(10, 0, 0), false},
      {"parent scaled", [](Object&, Object& p, Ball&, Object&) { p.node().localScale(Vec3(4)); }, Vec3(0, 0, 11.8f),
       true},
      {"radius changed", [](Object&, Object&, Ball& b, Object&) { b.radius(2.0f); }, Vec3(0, 0, 11.8f), true},
      {"radius shrunk", [](Object&, Object&, Ball& b, Object&) { b.radius(0.1f); }, std::nullopt, true},
      {"centre moved",
       [](Object&, Object&, Ball& b, Object&) {
         // The node stays at (0, 0, 10); the shape alone moves, by its own offset.
         b.center({5, 0, 0});
       },
       Vec3(5, 0, 10), false},
      {"collider disabled", [](Object&, Object&, Ball& b, Object&) { b.enabled(false); }, std::nullopt, false},
      {"parent hidden", [](Object&, Object& p, Ball&, Object&) { p.active(false); }, std::nullopt, false},
      {"re-parented keeping the local placement",
       [](Object&, Object&, Ball& b, Object& o) { b.node().Reparent(&o.node(), false); }, Vec3(20, 0, 0), false},
      {"re-parented keeping the world placement, then the new parent moved",
       [](Object&, Object&, Ball& b, Object& o) {
         // Keeping the world placement leaves the ball at (0, 0, 10) under a parent at (20, 0, 0).
         // The new parent's move by -5 in y must then carry it to (0, -5, 10).
         b.node().Reparent(&o.node(), true);
         o.node().Translate({0, -5, 0});
       },
       Vec3(0, -5, 10), false},
      {"re-parented, then the old parent moved",
       [](Object&, Object& p, Ball& b, Object& o) {
         // Once re-parented, the ball must no longer follow the old parent, so it is still found
         // at (0, 0, 10) after that parent moves.
         b.node().Reparent(&o.node(), true);
         p.node().Translate({5, 0, 0});
       },
       std::nullopt, true},
      {"moved, read elsewhere, then moved again",
       [](Object&, Object&, Ball& b, Object&) {
         b.node().position({5, 0, 10});
         (void)b.node().localToWorld();
         // The world matrix was read after the first move, with no physics query in between. The
         // second move must still count, even though someone else has already taken in the first.
         b.node().position({-5, 0, 10});
       },
       Vec3(-5, 0, 10), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A scene for each case, so that one change can't affect the next.
    PhysicsScene s;
    auto& grandparent = s.At("Grandparent", {0, 0, 0});
    auto& parent = s.w.Create("Parent", &grandparent);
    parent.node().localPosition({0, 0, 10});
    auto& ball = s.w.Create("Ball", &parent).Attach<engine::SphereCollider>();
    // The new parent for the cases that re-parent. A ball that keeps its local placement, which is
    // zero, lands on (20, 0, 0).
    auto& other = s.At("Other", {20, 0, 0});
    s.Sphere("Far", {0, 100, 0}, 1.0f);
    // The probe is tiny, so it tells where the shape is to within 0.05, and the answer must be the
    // ball and nothing else.
    const auto ballAt = [&](Vec3 p) { return PhysicsScene::Names(s.physics.OverlapSphere(p, 0.05f)) == "Ball"; };
    // This first query makes physics place the ball. Without it there would be no earlier
    // placement that could wrongly survive the change.
    ASSERT_TRUE(ballAt({0, 0, 10}));
    c.change(grandparent, parent, ball, other);
    EXPECT_EQ(ballAt({0, 0, 10}), c.stillThere);
    if (c.foundAt) {
      EXPECT_TRUE(ballAt(*c.foundAt));
    }
    // The collider that no case touches must still be found where it was put.
    EXPECT_EQ(PhysicsScene::Names(s.physics.OverlapSphere({0, 100, 0}, 0.05f)), "Far");
  }
}

// Two colliders on one node both follow it; either going leaves the other following.
TEST(QueryFreshness, CollidersSharingANodeEachFollowItWhenTheOtherGoes) {
  for (const bool dropFirst : {true, false}) {
    SCOPED_TRACE(dropFirst ? "first dropped" : "second dropped");
    PhysicsScene s;
    auto& object = s.At("Pair", {0, 0, 10});
    auto& first = object.Attach<engine::SphereCollider>();
    auto& second = object.Attach<engine::BoxCollider>();
    // The offset keeps the shapes apart: the sphere ends at x 0.5 and the box begins at 2.5, so
    // each probe meets one of them.
    second.center({3, 0, 0});
    EXPECT_EQ(s.physics.OverlapSphere({0, 0, 10}, 0.05f).size(), 1u);
    object.node().Translate({0, 5, 0});
    EXPECT_EQ(s.physics.OverlapSphere({0, 5, 10}, 0.05f).size(), 1u);
    EXPECT_EQ(s.physics.OverlapSphere({3, 5, 10}, 0.05f).size(), 1u);
    // The two collider types don't convert to each other, so one branch is cast to their common
    // base to give the expression a type.
    engine::Collider& kept = dropFirst ? static_cast<engine::Collider&>(second) : first;
    s.w.world().DestroyNow(dropFirst ? static_cast<engine::Collider&>(first) : second);
    // Moved after one collider has gone: the node is now at y 10, and the one kept must have
    // followed, not stayed at y 5.
    object.node().Translate({0, 5, 0});
    const Vec3 keptAt = dropFirst ? Vec3(3, 10, 10) : Vec3(0, 10, 10);
    const Vec3 goneAt = dropFirst ? Vec3(0, 10, 10) : Vec3(3, 10, 10);
    const auto found = s.physics.OverlapSphere(keptAt, 0.05f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), &kept);
    EXPECT_TRUE(s.physics.OverlapSphere(goneAt, 0.05f).empty());
  }
}

// A collider switched off, changed while off and switched on again is placed as it is then.
TEST(QueryFreshness, ChangesMadeWhileSwitchedOffAreSeenOnceOnAgain) {
  PhysicsScene s;
  auto& ball = s.Sphere("Ball", {0, 0, 10}, 0.5f);
  ASSERT_EQ(s.physics.OverlapSphere({0, 0, 10}, 0.05f).size(), 1u);
  ball.enabled(false);
  ball.radius(3.0f);
  ball.node().position({10, 0, 10});
  // Being switched off wins over the new placement, so nothing is found there yet.
  EXPECT_TRUE(s.physics.OverlapSphere({10, 0, 10}, 0.05f).empty());
  ball.enabled(true);
  EXPECT_TRUE(s.physics.OverlapSphere({0, 0, 10}, 0.05f).empty());
  // 12.8 is 2.8 from the new centre: inside the radius of 3, but outside the old 0.5. Both changes
  // made while off must count for this to be found.
  EXPECT_EQ(s.physics.OverlapSphere({12.8f, 0, 10}, 0.05f).size(), 1u);
}

// Lets a test run code in the middle of a frame, from within the component update.
class Hook : public engine::Component {
public:
  std::function<void()> onUpdate;
  void OnUpdate() override {
    // Calling an empty `std::function` throws, so a hook with nothing set does nothing.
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
    // Acts in frame 2 alone. The later `StepFrames` call would otherwise use `later` after its
    // object is gone.
    if (s.w.frame() != 2) return;
    s.w.world().Destroy(later.object());
    // `Destroy` is deferred, so within the same update the ball must still be found.
    seenAfterDeferredDestroy = s.physics.OverlapSphere({0, 0, 10}, 0.1f).size() == 1;
  };
  s.w.StepFrames(2);
  EXPECT_TRUE(seenAfterDeferredDestroy);  // destruction comes at the end of the frame
  EXPECT_EQ(RayAt(s.physics, 0), -1.0f);
  EXPECT_TRUE(s.physics.OverlapSphere({0, 0, 10}, 0.1f).empty());
  EXPECT_FALSE(s.physics.SweepSphere({0, 0, 10}, 0.5f, {0, 0, 1}, 1.0f));

  // `DestroyNow` takes effect at once, so the query after it needs no frame to pass.
  s.w.world().DestroyNow(now.object());
  EXPECT_EQ(RayAt(s.physics, 10), -1.0f);

  s.w.world().DestroyNow(part);  // the component alone
  EXPECT_EQ(RayAt(s.physics, 20), -1.0f);
  EXPECT_NEAR(RayAt(s.physics, 30), 9.5f, 1e-3f);

  // Objects made later may reuse the freed memory; they are new colliders.
  auto& fresh = s.Sphere("Fresh", {0, 0, 10}, 1.0f);
  // Compared by address, so a leftover record of the destroyed "Later" in the same place would not
  // pass as "Fresh" unless it truly were it.
  EXPECT_EQ(s.physics.CastRay({0, 0, 0}, {0, 0, 1})->collider, &fresh);
  s.w.StepFrames(1);
  // Both lie 15 from the centre, within the radius of 20. "Keeper" was made first and so comes
  // first; the three destroyed spheres must not show up.
  EXPECT_EQ(PhysicsScene::Names(s.physics.OverlapSphere({15, 0, 10}, 20.0f)), "Keeper,Fresh");
}

// A warning belongs to each time a collider leaves the valid range, not to each query, frame or
// bad value while it is out.
TEST(QueryFreshness, AnOutOfRangePlacementLeavesPhysicsWithOneWarning) {
  PhysicsScene s;
  auto& lost = s.Sphere("Lost", {0, 0, 10}, 1.0f);
  s.Sphere("Other", {10, 0, 10}, 1.0f);
  const char* warning = "The Sphere collider of \"Lost\" is out of range and takes no part in physics";

  lost.node().position({std::numeric_limits<float>::quiet_NaN(), 0, 10});
  EXPECT_EQ(RayAt(s.physics, 0), -1.0f);
  EXPECT_NEAR(RayAt(s.physics, 10), 9.0f, 1e-3f);
  // From NaN straight to 1e9 is still the same spell out of range, so the count below stays at 1,
  // even after three more frames.
  lost.node().position({0, 0, 1e9f});
  EXPECT_TRUE(s.physics.OverlapSphere({0, 0, 1e9f}, 5.0f, engine::LayerMask::Everything()).empty());
  s.w.StepFrames(3);
  EXPECT_EQ(s.w.log().Count(engine::LogLevel::Warning, warning), 1u);

  // Back in range, the collider takes part again, and the next bad value counts as a new
  // departure.
  lost.node().position({0, 0, 10});
  EXPECT_NEAR(RayAt(s.physics, 0), 9.0f, 1e-3f);
  lost.radius(std::numeric_limits<float>::infinity());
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
  // A frame passes before there is a physics world, so both colliders are already set up when it
  // arrives.
  w.StepFrames(1);
  {
    engine::PhysicsWorld physics(w.world());
    // The physics world makes itself known as a service of the world while it lives; after the
    // block the lookup gives null.
    EXPECT_EQ(w.world().Service<engine::PhysicsWorld>(), &physics);
    EXPECT_EQ(PhysicsScene::NameOf(physics.CastRay({0, 0, 0}, {0, 0, 1})), "On");
    EXPECT_FALSE(physics.CastRay({10, 0, 0}, {0, 0, 1}));
    // "Off" was disabled when the physics world was made, yet switching it on now must still bring
    // it into queries.
    off.enabled(true);
    EXPECT_EQ(PhysicsScene::NameOf(physics.CastRay({10, 0, 0}, {0, 0, 1})), "Off");
  }
  EXPECT_EQ(w.world().Service<engine::PhysicsWorld>(), nullptr);
  // Colliders outlive the physics world without harm, moved or not.
  on.node().position({0, 0, 20});
  // Moving, disabling and destroying colliders now must work with no physics world left to tell.
  off.node().position({10, 0, 20});
  off.enabled(false);
  w.world().DestroyNow(on.object());
  w.StepFrames(1);
}

}  // namespace
