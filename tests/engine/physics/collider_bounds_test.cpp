// The registry works out a placed body's box itself and files a moved body's
// box in the broadphase directly: both must be, bit for bit, what Bullet's
// own calls give (the shape's getAabb, btCollisionWorld::updateSingleAabb),
// and the body's box in the broadphase tree must hold it.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider_registry.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/headless_world.h"

namespace {

using engine::Vec3;

bool Same(const btVector3& a, const btVector3& b) {
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

std::string Text(const btVector3& v) {
  return std::to_string(v.x()) + " " + std::to_string(v.y()) + " " + std::to_string(v.z());
}

TEST(ColliderBounds, MovedTurnedAndScaledBodiesAreFiledWithBulletsOwnBox) {
  // No physics world of its own: the registry under test is the only one.
  engine::testing::HeadlessWorld w;
  engine::ColliderRegistry registry;
  engine::SceneObject& holder = w.Create("Holder");
  std::vector<engine::SceneObject*> movers;
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject& object = w.Create("Mover " + std::to_string(i), i % 2 ? &holder : nullptr);
    engine::Collider* collider = nullptr;
    switch (i % 3) {
      case 0: {
        auto& sphere = object.Attach<engine::SphereCollider>();
        sphere.radius(0.3f + 0.17f * static_cast<float>(i));
        sphere.center(Vec3(0.1f, -0.2f, 0.05f * static_cast<float>(i)));
        collider = &sphere;
        break;
      }
      case 1: {
        auto& box = object.Attach<engine::BoxCollider>();
        box.size(Vec3(1.0f, 0.4f, 2.2f));
        collider = &box;
        break;
      }
      default: {
        auto& capsule = object.Attach<engine::CapsuleCollider>();
        capsule.radius(0.35f);
        capsule.height(1.9f);
        collider = &capsule;
        break;
      }
    }
    registry.Add(*collider);
    movers.push_back(&object);
  }

  int moved = 0;
  for (int frame = 0; frame < 240; ++frame) {
    const float t = static_cast<float>(frame) * (1.0f / 60.0f);
    for (std::size_t i = 0; i < movers.size(); ++i) {
      engine::SceneNode& node = movers[i]->node();
      const float k = static_cast<float>(i) + 1.0f;
      node.position(Vec3(std::sin(t * k) * 40.0f * k, 0.5f * k, -1000.0f + t * 3.3f * k));
      // Some frames turn the body, some only move it.
      if (frame % (static_cast<int>(i) + 2) == 0)
        node.rotation(engine::LookRotation(Vec3(std::cos(t * k), 0.1f, 1.0f)));
    }
    if (frame % 50 == 25) holder.node().localScale(Vec3(1.0f + 0.01f * static_cast<float>(frame)));
    if (frame % 70 == 35) holder.node().position(Vec3(0.0f, 0.0f, 123.456f * static_cast<float>(frame)));
    std::map<const engine::ColliderEntry*, const btCollisionShape*> shapesBefore;
    for (engine::ColliderEntry* entry : registry.placedEntries()) shapesBefore[entry] = entry->shape.get();
    registry.Sync();

    const std::vector<engine::ColliderEntry*> placed = registry.placedEntries();
    ASSERT_EQ(placed.size(), movers.size());
    for (engine::ColliderEntry* entry : placed) {
      SCOPED_TRACE("frame " + std::to_string(frame) + ", " + entry->collider->object().name());
      // Placed as the collider says now, however the body got there.
      EXPECT_TRUE(*entry->placed == entry->collider->worldShape());
      btCollisionObject& body = *entry->body;
      btVector3 shapeMin, shapeMax;
      body.getCollisionShape()->getAabb(body.getWorldTransform(), shapeMin, shapeMax);
      EXPECT_TRUE(Same(entry->boundsMin, shapeMin)) << Text(entry->boundsMin) << " vs " << Text(shapeMin);
      EXPECT_TRUE(Same(entry->boundsMax, shapeMax)) << Text(entry->boundsMax) << " vs " << Text(shapeMax);

      const btBroadphaseProxy& proxy = *body.getBroadphaseHandle();
      const btVector3 filedMin = proxy.m_aabbMin;
      const btVector3 filedMax = proxy.m_aabbMax;
      // The registry decides whether to re-file from its own copy of the tree's box.
      const btDbvtVolume& tree = static_cast<const btDbvtProxy&>(proxy).leaf->volume;
      EXPECT_TRUE(Same(entry->treeBox.Mins(), tree.Mins()) && Same(entry->treeBox.Maxs(), tree.Maxs()))
          << Text(entry->treeBox.Mins()) << " " << Text(entry->treeBox.Maxs()) << " vs " << Text(tree.Mins()) << " "
          << Text(tree.Maxs());
      if (shapesBefore[entry] != entry->shape.get()) {
        // Just (re)made: filed by btCollisionWorld::addCollisionObject, with the shape's own box.
        EXPECT_TRUE(Same(filedMin, shapeMin)) << Text(filedMin) << " vs " << Text(shapeMin);
        EXPECT_TRUE(Same(filedMax, shapeMax)) << Text(filedMax) << " vs " << Text(shapeMax);
        continue;
      }
      ++moved;
      // Queries find bodies by their box in the tree, which a moved body may
      // keep while it stays inside it.
      const btDbvtNode& leaf = *static_cast<const btDbvtProxy&>(proxy).leaf;
      EXPECT_TRUE(leaf.volume.Contain(btDbvtVolume::FromMM(filedMin, filedMax)));

      registry.collisionWorld().updateSingleAabb(&body);
      EXPECT_TRUE(Same(filedMin, proxy.m_aabbMin)) << Text(filedMin) << " vs " << Text(proxy.m_aabbMin);
      EXPECT_TRUE(Same(filedMax, proxy.m_aabbMax)) << Text(filedMax) << " vs " << Text(proxy.m_aabbMax);
    }
  }
  EXPECT_GT(moved, 1000);
}

}  // namespace
