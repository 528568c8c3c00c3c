/*
 * Builds a capsule's world shape from its node's placement and scale.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape CapsuleCollider::worldShape() const {
  ColliderShape shape = PlacedShape(ShapeKind::Capsule, center_);
  const int axis = direction_ == kX || direction_ == kZ ? direction_ : kY;
  const Vec3 s = worldScale();
  shape.axis = axis;
  // The modulo picks the two components across the axis: for axis 2, 0 and 1.
  shape.radius = std::abs(radius_) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  shape.height = std::max(std::abs(height_) * s[axis], 2.0f * shape.radius);
  return shape;
}

}  // namespace engine
