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

// Absolute, so a mirrored node still gives positive sizes.
Vec3 Collider::worldScale() const { return glm::abs(node().worldScale()); }

Rigidbody* Collider::attachedRigidbody() const { return object().FindInParents<Rigidbody>(); }

void Collider::isTrigger(bool on) { SetField(isTrigger_, on); }

void Collider::FieldChanged() {
  // A collider that is not running is not in the physics world; it is
  // placed afresh when it starts again.
  if (!running()) return;
  if (auto* physics = world().Service<PhysicsWorld>()) physics->Changed(*this);
}

void Collider::OnActivated() {
  if (auto* physics = world().Service<PhysicsWorld>()) physics->Add(*this);
}

void Collider::OnDeactivated() {
  if (auto* physics = world().Service<PhysicsWorld>()) physics->Remove(*this);
}

}  // namespace engine
