#pragma once
// Points given relative to a camera's pixel rectangle (its origin at the
// rectangle's bottom-left corner), the way the cursor keeps the pointer. The
// camera's own screen conversions take whole-screen pixels; these take the
// rectangle-relative point, so the origin is taken off exactly once.

#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Game {

// The world point seen through `rectPoint` at `depth` along the viewing axis.
engine::Vec3 RectPointToWorld(const engine::Camera& camera, engine::Vec2 rectPoint, float depth);
// The camera's ray through `rectPoint`.
engine::Ray RayThroughRectPoint(const engine::Camera& camera, engine::Vec2 rectPoint);

}  // namespace Game
