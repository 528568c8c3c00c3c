#include "engine/physics/collider.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

ColliderShape Collider::PlacedShape(ShapeKind kind, Vec3 center) const {
  ColliderShape shape;
  shape.kind = kind;
  shape.center = node().ToWorld(center);
  shape.rotation = node().rotation();
  return shape;
}

Vec3 Collider::worldScale() const { return glm::abs(node().worldScale()); }

Rigidbody* Collider::attachedRigidbody() const { return object().FindInParents<Rigidbody>(); }

void Collider::OnActivated() {
  if (auto* physics = world().Service<PhysicsWorld>()) physics->Add(*this);
}

void Collider::OnDeactivated() {
  if (auto* physics = world().Service<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace engine
