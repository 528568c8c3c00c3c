#include "engine/physics/bullet_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Bullet rounds a box's edges by its margin; a thin one keeps corners sharp.
constexpr float kBoxMargin = 0.001f;
// Far beyond any level; past this single-precision contacts are meaningless.
constexpr float kLargestCoordinate = 1e8f;

// Comparisons with NaN are false and infinities are out of range, so one
// comparison checks both. The checks are 0 or 1 and joined with `&` rather
// than `&&`, which keeps them free of branches.
unsigned Within(float f, float limit) { return std::abs(f) <= limit ? 1u : 0u; }
unsigned Sane(float f) { return Within(f, kLargestCoordinate); }
unsigned Sane(Vec3 v) { return Sane(v.x) & Sane(v.y) & Sane(v.z); }
unsigned Finite(Quat q) {
  constexpr float kMax = std::numeric_limits<float>::max();
  return Within(q.x, kMax) & Within(q.y, kMax) & Within(q.z, kMax) & Within(q.w, kMax);
}
unsigned PlacementSane(const ColliderShape& shape) { return Sane(shape.center) & Finite(shape.rotation); }

}  // namespace

bool IsPlaceablePlacement(const ColliderShape& shape) { return PlacementSane(shape) != 0u; }

bool IsPlaceable(const ColliderShape& shape) {
  return (PlacementSane(shape) & Sane(shape.halfExtents) & Sane(shape.radius) & Sane(shape.height)) != 0u;
}

bool SameGeometry(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
         a.axis == b.axis;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ShapeKind::Box: {
      const btVector3 half = ToBullet(shape.halfExtents);
      auto box = std::make_unique<btBoxShape>(half);
      box->setMargin(std::min({kBoxMargin, half.x(), half.y(), half.z()}));
      return box;
    }
    case ShapeKind::Capsule: {
      // Bullet measures a capsule between the centres of its caps.
      const float between = std::max(0.0f, shape.height - 2.0f * shape.radius);
      if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(shape.radius, between);
      if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(shape.radius, between);
      return std::make_unique<btCapsuleShape>(shape.radius, between);
    }
    case ShapeKind::Sphere: break;
  }
  return std::make_unique<btSphereShape>(shape.radius);
}

btTransform BulletTransform(const ColliderShape& shape) {
  Quat q = shape.rotation;
  const float length = glm::length(q);
  q = length > 1e-6f ? q / length : IdentityRotation();
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(shape.center));
}

}  // namespace engine
