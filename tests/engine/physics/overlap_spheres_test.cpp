// OverlapSpheres answers a run of spheres as OverlapSphere would, one call
// after the other, whatever the visitor changes between two of them.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace {

using engine::Vec3;
using physicstest::PhysicsScene;

// Names met at each centre, "|" between centres.
std::string Met(PhysicsScene& s, const std::vector<Vec3>& centers, float radius,
                const std::function<void(std::size_t)>& afterVisit = nullptr,
                engine::LayerMask mask = engine::LayerMask::DefaultQueryLayers()) {
  std::string out;
  s.physics.OverlapSpheres(
      centers, radius,
      [&](std::size_t i, const std::vector<engine::Collider*>& met) {
        if (i > 0) out += "|";
        out += PhysicsScene::Names(met);
        if (afterVisit) afterVisit(i);
      },
      mask);
  return out;
}

// The same, through OverlapSphere.
std::string OneByOne(PhysicsScene& s, const std::vector<Vec3>& centers, float radius,
                     const std::function<void(std::size_t)>& afterVisit = nullptr) {
  std::string out;
  for (std::size_t i = 0; i < centers.size(); ++i) {
    if (i > 0) out += "|";
    out += PhysicsScene::Names(s.physics.OverlapSphere(centers[i], radius));
    if (afterVisit) afterVisit(i);
  }
  return out;
}

std::vector<Vec3> Path(int points) {
  std::vector<Vec3> centers;
  for (int i = 0; i < points; ++i) centers.push_back({static_cast<float>(i), 0, 0});
  return centers;
}

// A row of colliders of every kind along the path from (0, 0, 0) to
// (13, 0, 0), three apart, and one just beside it at its end.
void Row(PhysicsScene& s) {
  s.Sphere("A", {0, 0, 0.7f}, 0.5f);
  s.Box("B", {3, 0, 0}, Vec3(1));
  s.Capsule("C", {6, 0, 1.2f}, 0.5f, 2.0f, engine::CapsuleCollider::kZ);
  s.Sphere("Trigger", {8, 0, 0}, 0.5f, 0, true);
  s.Sphere("Hidden", {9, 0, 0}, 0.5f, engine::LayerMask::kNoQueryLayer);
  s.Sphere("D", {11, 0, 0.4f}, 0.5f);
  s.Sphere("E", {11.2f, 0, -0.4f}, 0.5f);
  s.Sphere("Beside", {13, 0, 1.0f}, 0.5f);
}

TEST(OverlapSpheres, AnswersAsOverlapSphereWouldOneCallAfterTheOther) {
  PhysicsScene s;
  Row(s);
  const auto centers = Path(14);
  EXPECT_EQ(Met(s, centers, 0.4f), "A|||B|||C||Trigger|||D,E|E|");
  EXPECT_EQ(Met(s, centers, 0.4f), OneByOne(s, centers, 0.4f));
  EXPECT_EQ(Met(s, centers, 0.4f, nullptr, engine::LayerMask::Everything()), "A|||B|||C||Trigger|Hidden||D,E|E|");
  // Touching counts: Beside's centre is 1 from the path's end.
  EXPECT_EQ(Met(s, {{13, 0, 0}}, 0.5f), "Beside");
  EXPECT_EQ(Met(s, {{13, 0, 0}}, 0.49f), "");
  s.physics.queriesHitTriggers(false);
  EXPECT_EQ(Met(s, centers, 0.4f), "A|||B|||C|||||D,E|E|");
}

TEST(OverlapSpheres, WhatTheVisitorChangesIsSeenByTheNextSphere) {
  // Changes made after the visit of each centre, in a scene of its own.
  const auto changes = [](PhysicsScene& s) {
    Row(s);
    auto* runner = &s.Sphere("Runner", {0, 0, 20}, 0.5f);
    auto* grower = &s.Sphere("Grower", {4, 0, -3}, 0.5f);
    auto* parent = &s.At("Parent", {0, 0, 40});
    s.w.Create("Child", parent).Attach<engine::BoxCollider>();
    return [&s, runner, grower, parent](std::size_t i) {
      if (i == 1) runner->node().position({5, 0, 0});  // into a later sphere
      if (i == 2) s.w.world().DestroyNow(*s.w.world().Find("D"));
      if (i == 3) s.w.world().Find("E")->Find<engine::SphereCollider>()->enabled(false);
      if (i == 3) grower->radius(3.0f);                // now reaches the path at 4 and 5
      if (i == 4) parent->node().position({7, 0, 0});  // carries its child onto the path
      if (i == 5) s.w.Create("Late").Attach<engine::SphereCollider>().node().position({10, 0, 0});
    };
  };
  PhysicsScene together;
  EXPECT_EQ(Met(together, Path(14), 0.4f, changes(together)), "A|||B|Grower|Runner,Grower|C|Child|Trigger||Late|||");
  PhysicsScene oneByOne;
  EXPECT_EQ(OneByOne(oneByOne, Path(14), 0.4f, changes(oneByOne)),
            "A|||B|Grower|Runner,Grower|C|Child|Trigger||Late|||");
}

TEST(OverlapSpheres, ACentreOrRadiusThatCannotBeMetFindsNothing) {
  PhysicsScene s;
  Row(s);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Met(s, {{0, 0, 0}, {nan, 0, 0}, {3, 0, 0}}, 0.4f), "A||B");
  EXPECT_EQ(Met(s, {{0, 0, 0}, {3, 0, 0}}, -1.0f), "|");
  EXPECT_EQ(Met(s, {{0, 0, 0}}, std::numeric_limits<float>::infinity()), "");
  EXPECT_EQ(Met(s, {}, 0.4f), "");
}

}  // namespace
