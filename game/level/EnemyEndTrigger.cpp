/*
 * Filters overlaps by the "Enemy" tag first, then by identity: the enemy's targetWaypoint must be
 * the very object that carries this trigger.
 */
#include "game/level/EnemyEndTrigger.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/level/Enemy.h"

namespace Game {

void EnemyEndTrigger::OnOverlapBegin(engine::Collider& other) {
  engine::SceneObject& entering = other.object();
  if (!entering.HasTag("Enemy")) return;
  const Enemy* enemy = entering.Find<Enemy>();
  if (enemy && enemy->targetWaypoint.get() == &object()) world().Destroy(entering);
}

}  // namespace Game
