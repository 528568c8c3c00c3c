#include "engine/physics/collider_shape.h"

namespace engine {

std::string_view ShapeKindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Sphere: return "Sphere";
    case ShapeKind::Box: return "Box";
    case ShapeKind::Capsule: return "Capsule";
  }
  return "Unknown";
}

}  // namespace engine
