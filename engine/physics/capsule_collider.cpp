/*
 * Describes a capsule as a collider shape, either placed and scaled by its node or from its raw
 * fields.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape CapsuleCollider::worldShape() const {
  ColliderShape shape = PlacedShape(ShapeKind::Capsule, center);
  const int axis = direction == kX || direction == kZ ? direction : kY;
  const Vec3 s = worldScale();
  shape.axis = axis;
  // The larger scale across the axis wins, since the caps stay round.
  shape.radius = std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // Never shorter than its two caps: radius 1 and height 1 give 2.
  shape.height = std::max(std::abs(height) * s[axis], 2.0f * shape.radius);
  return shape;
}

ColliderShape CapsuleCollider::localShape() const {
  ColliderShape shape;
  shape.kind = ShapeKind::Capsule;
  shape.center = center;
  shape.radius = radius;
  shape.height = height;
  shape.axis = direction;
  return shape;
}

}  // namespace engine
