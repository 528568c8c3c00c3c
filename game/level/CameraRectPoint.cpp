#include "game/level/CameraRectPoint.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace Game {

namespace {

// A rectangle without area maps everything to its corner rather than dividing by zero.
engine::Vec2 ToViewport(const engine::Camera& camera, engine::Vec2 rectPoint) {
  const float width = static_cast<float>(std::max(camera.pixelWidth(), 1));
  const float height = static_cast<float>(std::max(camera.pixelHeight(), 1));
  return {rectPoint.x / width, rectPoint.y / height};
}

}  // namespace

engine::Vec3 RectPointToWorld(const engine::Camera& camera, engine::Vec2 rectPoint, float depth) {
  const engine::Vec2 viewport = ToViewport(camera, rectPoint);
  return camera.ViewportToWorld(engine::Vec3(viewport.x, viewport.y, depth));
}

engine::Ray RayThroughRectPoint(const engine::Camera& camera, engine::Vec2 rectPoint) {
  return camera.ViewportPointToRay(ToViewport(camera, rectPoint));
}

}  // namespace Game
