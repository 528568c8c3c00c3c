/*
 * Gives the physics tests a scene to place colliders in and a way to turn query results into text.
 * The shape helpers go through `At`, which creates the object and sets its position and layer;
 * they then attach the collider and size it. `NameOf` and `Names` turn hits into strings, so a
 * test can compare a whole result at once.
 */
#pragma once
// A headless world with a physics world and helpers that place colliders.

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/headless_world.h"

namespace physicstest {

// Layer names are one table for the process; tests that name layers put it back.
struct LayerNamesGuard {
  LayerNamesGuard() = default;
  // A copy would reset the table when it died, while the first guard's test might still need its
  // names.
  LayerNamesGuard(const LayerNamesGuard&) = delete;
  LayerNamesGuard& operator=(const LayerNamesGuard&) = delete;
  ~LayerNamesGuard() { engine::LayerMask::ResetLayerNames(); }
};

struct PhysicsScene {
  engine::testing::HeadlessWorld w;
  // Built from `w`, so it must be declared after it; members are destroyed in reverse, and the
  // physics world goes first.
  engine::PhysicsWorld physics{w.world()};

  engine::SceneObject& At(const std::string& name, engine::Vec3 position, int layer = 0) {
    auto& object = w.Create(name);
    object.node().position(position);
    object.layer(layer);
    return object;
  }
  engine::SphereCollider& Sphere(const std::string& name, engine::Vec3 position, float radius, int layer = 0,
                                 bool trigger = false) {
    auto& c = At(name, position, layer).Attach<engine::SphereCollider>();
    c.radius(radius);
    c.isTrigger(trigger);
    return c;
  }
  engine::BoxCollider& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size, int layer = 0,
                           bool trigger = false) {
    auto& c = At(name, position, layer).Attach<engine::BoxCollider>();
    c.size(size);
    c.isTrigger(trigger);
    return c;
  }
  engine::CapsuleCollider& Capsule(const std::string& name, engine::Vec3 position, float radius, float height,
                                   int direction = engine::CapsuleCollider::kY, int layer = 0) {
    auto& c = At(name, position, layer).Attach<engine::CapsuleCollider>();
    c.radius(radius);
    c.height(height);
    c.direction(direction);
    return c;
  }

  // The name of the hit collider's object, or "" for no hit.
  static std::string NameOf(const std::optional<engine::RayHit>& hit) {
    return hit ? hit->collider->object().name() : std::string();
  }
  // Keeps the order of the query, as in "Ball,Crate"; an object with two colliders met is listed
  // twice.
  static std::string Names(const std::vector<engine::Collider*>& colliders) {
    std::string out;
    for (auto* c : colliders) out += (out.empty() ? "" : ",") + c->object().name();
    return out;
  }
};

}  // namespace physicstest
