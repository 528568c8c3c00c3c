/*
 * Gives shape kinds their text from the header's ENGINE_ENUM_NAMES list.
 */
#include "engine/physics/collider_shape.h"

namespace engine {

std::string_view ShapeKindName(ShapeKind kind) { return EnumName(kind); }

}  // namespace engine
