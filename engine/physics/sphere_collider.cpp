/*
 * Builds the sphere's shape, scaled for the world or as its plain local fields.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::worldShape() const {
  ColliderShape shape = PlacedShape(ShapeKind::Sphere, center);
  const Vec3 s = worldScale();
  // The largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
  shape.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
  return shape;
}

ColliderShape SphereCollider::localShape() const {
  ColliderShape shape;
  shape.kind = ShapeKind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

}  // namespace engine
