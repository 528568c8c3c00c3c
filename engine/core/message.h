#pragma once
// Values carried by named messages sent to a scene object.

#include <string>
#include <variant>

#include "engine/core/math.h"

namespace engine {

using MessageValue = std::variant<std::monostate, bool, int, float, Vec2, Vec3, std::string>;

}  // namespace engine
