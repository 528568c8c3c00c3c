#pragma once
// A collider's volume in world space, after the node's placement and scale
// have been applied. The physics world builds its collision shapes from it.

#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {

enum class ShapeKind { Sphere, Box, Capsule };

// "Sphere", "Box" or "Capsule".
std::string_view ShapeKindName(ShapeKind kind);

struct ColliderShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center{0.0f};
  Quat rotation = IdentityRotation();
  Vec3 halfExtents{0.0f};  // box
  float radius = 0.0f;     // sphere, capsule
  float height = 0.0f;     // capsule, from end to end; never below 2 * radius
  int axis = 1;            // capsule, in the shape's own frame: 0 x, 1 y, 2 z

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ShapeKind, Sphere, Box, Capsule);
