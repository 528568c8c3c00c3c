#pragma once

#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {

class Collider;

struct RayHit {
  Collider* collider = nullptr;  // valid until that collider is destroyed
  Vec3 point{0.0f};              // where the ray or swept sphere touches the collider
  Vec3 normal{0.0f};             // the collider's surface normal there, unit length
  float distance = 0.0f;         // how far the origin travelled along the direction
};

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal,  // as PhysicsWorld::queriesHitTriggers says
  Ignore,
  Collide,
};

// "UseGlobal", "Ignore" or "Collide".
std::string_view QueryTriggerInteractionName(QueryTriggerInteraction value);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::QueryTriggerInteraction, UseGlobal, Ignore, Collide);
