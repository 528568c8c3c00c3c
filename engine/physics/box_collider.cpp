/*
 * Describes a box as a collider shape, either placed by its node or from its raw fields.
 */
#include "engine/physics/box_collider.h"

namespace engine {

ColliderShape BoxCollider::worldShape() const {
  ColliderShape shape = PlacedShape(ShapeKind::Box, center);
  // Size 2 at scale 3 gives 3.
  shape.halfExtents = glm::abs(size) * worldScale() * 0.5f;
  return shape;
}

ColliderShape BoxCollider::localShape() const {
  ColliderShape shape;
  shape.kind = ShapeKind::Box;
  shape.center = center;
  shape.halfExtents = size;
  return shape;
}

}  // namespace engine
