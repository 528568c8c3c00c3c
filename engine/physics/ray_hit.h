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
enum class TriggerHits {
  AsWorldSays,  // as PhysicsWorld::queriesHitTriggers says
  Skip,
  Include,
};

// "AsWorldSays", "Skip" or "Include".
std::string_view TriggerHitsName(TriggerHits value);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TriggerHits, AsWorldSays, Skip, Include);
