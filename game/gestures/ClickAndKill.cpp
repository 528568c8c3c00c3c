/*
 * Kills the enemy under the pointer on each press. Position messages only store the pointer's
 * place; a press turns the latest one into a ray and asks the physics world what it hits.
 */
#include "game/gestures/ClickAndKill.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/level/Enemy.h"

namespace Game {

void ClickAndKill::OnCreate() {
  // A position message holding another type is ignored, and the last good position stays.
  OnMessage("OnPointerPosition", [this](const engine::MessageValue& value) {
    if (const auto* position = std::get_if<engine::Vec2>(&value)) OnPointerPosition(*position);
  });
  OnMessage("OnPointerPress", [this](const engine::MessageValue&) { OnPointerPress(); });
}

void ClickAndKill::OnPointerPress() {
  const engine::Camera* camera = engine::Camera::main(world());
  if (!camera) {
    engine::Log::Error("ClickAndKill: no main camera in the scene");
    return;
  }
  // The press brings no position of its own, so a position message must come first; until then the
  // ray goes through (0, 0).
  const engine::Ray ray = camera->RayThroughScreen(_pointerPosition);
  engine::Log::Info(fmt::format("({:.2f}, {:.2f}, {:.2f})", ray.direction.x, ray.direction.y, ray.direction.z));

  auto* physics = world().Service<engine::PhysicsWorld>();
  if (!physics) return;
  const auto hit = physics->CastRay(ray.origin, ray.direction);
  if (!hit || !hit->collider->object().HasTag("Enemy")) return;
  // A tagged object without an enemy on it is scenery that was tagged by mistake.
  if (Enemy* enemy = hit->collider->object().Find<Enemy>()) enemy->KillEnemy();
}

}  // namespace Game
