// Results that could come in any order come in creation order.

#include <gtest/gtest.h>

#include <vector>

#include "physics_scene.h"

namespace {

using engine::Collider;
using engine::Vec3;

TEST(QueryOrder, OverlapListsCollidersByObjectCreationThenComponentOrder) {
  physicstest::PhysicsScene s;
  auto& far = s.Sphere("Far", {0, 0, 4.5f}, 1.0f);  // made first, farthest from the centre
  auto& near = s.Box("Near", {0, 0, 0.5f}, Vec3(1));
  auto& pairBox = s.Box("Pair", {0, 0, 2}, Vec3(1));
  auto& pairSphere = pairBox.object().Attach<engine::SphereCollider>();
  s.Sphere("Outside", {0, 0, 20}, 1.0f);

  const std::vector<Collider*> expected = {&far, &near, &pairBox, &pairSphere};
  EXPECT_EQ(s.physics.OverlapSphere({0, 0, 0}, 4.0f), expected);

  // Neither moving nor switching off and on again changes a collider's place.
  far.enabled(false);
  far.enabled(true);
  far.node().position({0, 0, -3});
  near.node().position({0, 0, 3.5f});
  EXPECT_EQ(s.physics.OverlapSphere({0, 0, 0}, 4.0f), expected);
}

TEST(QueryOrder, OfHitsAtTheSameDistanceTheFirstMadeWins) {
  physicstest::PhysicsScene s;
  // Two identical boxes in the same place, made in each lane in a different
  // order relative to their names, so neither name nor address decides.
  auto& a = s.Box("A", {0, 0, 10}, Vec3(2));
  auto& b = s.Box("B", {0, 0, 10}, Vec3(2));
  auto& d = s.Box("D", {10, 0, 10}, Vec3(2));
  auto& c = s.Box("C", {10, 0, 10}, Vec3(2));
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(s.physics.CastRay({0, 0, 0}, {0, 0, 1})->collider, &a);
    EXPECT_EQ(s.physics.SweepSphere({0, 0, 0}, 0.5f, {0, 0, 1})->collider, &a);
    EXPECT_EQ(s.physics.SweepSphere({0, 0, 10}, 0.5f, {0, 0, 1})->collider, &a);  // starting inside both
    EXPECT_EQ(s.physics.CastRay({10, 0, 0}, {0, 0, 1})->collider, &d);
    EXPECT_EQ(s.physics.SweepSphere({10, 0, 0}, 0.5f, {0, 0, 1})->collider, &d);
    // Re-registering the winners last must not change the outcome.
    a.enabled(false);
    a.enabled(true);
    d.object().active(false);
    d.object().active(true);
  }
  (void)b;
  (void)c;
}

}  // namespace
