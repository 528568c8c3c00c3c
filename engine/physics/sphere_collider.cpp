/*
 * Works out a sphere collider's volume in world space.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::worldShape() const {
  ColliderShape shape = PlacedShape(ShapeKind::Sphere, center_);
  const Vec3 s = worldScale();
  // The largest axis counts: radius 0.5 at scale (1, 2, 3) gives 1.5.
  shape.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
  return shape;
}

}  // namespace engine
