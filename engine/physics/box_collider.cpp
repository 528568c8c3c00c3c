/*
 * Scales a box's size into world half extents: -2 at scale 3 gives 3.
 */
#include "engine/physics/box_collider.h"

namespace engine {

ColliderShape BoxCollider::worldShape() const {
  ColliderShape shape = PlacedShape(ShapeKind::Box, center_);
  shape.halfExtents = glm::abs(size_) * worldScale() * 0.5f;
  return shape;
}

}  // namespace engine
