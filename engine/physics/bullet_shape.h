#pragma once
// Inside the physics layer only: engine shapes and vectors in Bullet's terms.

#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/physics/collider_shape.h"

namespace engine {

inline btVector3 ToBullet(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

// False for a shape with a non-finite or absurdly large number in it, which
// the collision world cannot hold.
bool IsPlaceable(const ColliderShape& shape);
// IsPlaceable for its centre and rotation only, for a shape whose geometry is
// known to be placeable.
bool IsPlaceablePlacement(const ColliderShape& shape);
// Same volume, whatever the placement.
bool SameGeometry(const ColliderShape& a, const ColliderShape& b);

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape);
btTransform BulletTransform(const ColliderShape& shape);

}  // namespace engine
