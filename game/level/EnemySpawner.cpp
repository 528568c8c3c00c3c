/*
 * Turns the level's start and end events into a gate on a per-frame countdown, and each expiry of
 * that countdown into an attempt to create one enemy. The start event brings the template list;
 * the end event only closes the gate. An attempt checks manager and waypoints first, then draws a
 * template and a place, creates the object and hands it a target. The scene check and the spawn
 * share one waypoint test, so they report the same reasons.
 */
#include "game/level/EnemySpawner.h"

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "game/level/Enemy.h"
#include "game/level/GameManager.h"

namespace Game {

namespace {

const char* GroupName(Side side) { return side == Side::Right ? "waypointsRight" : "waypointsLeft"; }

const engine::SceneObject* GroupOf(const GameManager& manager, Side side) {
  return (side == Side::Right ? manager.waypointsRight : manager.waypointsLeft).get();
}

// Why `manager` cannot give a waypoint of `side`; empty when it can.
std::string MissingWaypoints(const GameManager& manager, Side side) {
  const engine::SceneObject* group = GroupOf(manager, side);
  if (!group) return std::string("GameManager's ") + GroupName(side) + " is not set";
  if (group->node().children().empty())
    return std::string("GameManager's ") + GroupName(side) + " (\"" + group->name() +
           "\") has no waypoint: it needs at least one child";
  return {};
}

// Searches from the scene's own roots rather than through GameManager::instance, which is claimed
// only when a manager's OnCreate runs.
const GameManager* FindManagerInScene(const engine::SceneObject& object) {
  if (!object.scene()) return nullptr;
  for (const engine::SceneObject* root : object.scene()->rootObjects())
    if (const GameManager* manager = root->FindInChildren<GameManager>(true)) return manager;
  return nullptr;
}

}  // namespace

bool EnemySpawner::Validate(const engine::SceneObject& object, std::string& error) {
  const EnemySpawner* spawner = object.Find<EnemySpawner>();
  if (!spawner) return true;
  const GameManager* manager = FindManagerInScene(object);
  if (!manager) {
    error = "needs a GameManager in the scene to send its enemies to a waypoint";
    return false;
  }
  error = MissingWaypoints(*manager, OppositeSide(spawner->spawnSide));
  return error.empty();
}

void EnemySpawner::OnCreate() {
  _gameStart =
      GameManager::OnGameStart.Subscribe(this, [this](const auto& enemiesPrefabs) { AllowSpawning(enemiesPrefabs); });
  _gameEnd = GameManager::OnGameEnd.Subscribe(this, [this] { DisallowSpawning(); });
}

void EnemySpawner::AllowSpawning(const std::vector<const engine::Template*>& enemiesPrefabs) {
  _enemiesPrefabs = enemiesPrefabs;
  _canSpawn = true;
}

void EnemySpawner::DisallowSpawning() { _canSpawn = false; }

void EnemySpawner::OnUpdate() {
  if (!_canSpawn) return;
  spawnInterval -= world().time().frameTime();
  // The overshoot is dropped: at -0.02 the next wait is still a full draw from 1 to 3 seconds. The
  // countdown is re-armed even when SpawnEnemy gives up, so a failing spawner logs once per wait
  // and not once per frame.
  if (spawnInterval <= 0.0f) {
    SpawnEnemy();
    spawnInterval = world().random().Range(1.0f, 3.0f);
  }
}

void EnemySpawner::SpawnEnemy() {
  const int n = static_cast<int>(_enemiesPrefabs.size());
  if (n == 0) return;

  const Side targetSide = OppositeSide(spawnSide);
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    engine::Log::Error("EnemySpawner \"" + object().name() + "\": no GameManager to give its enemies a waypoint");
    return;
  }
  // Tested before anything is created, so a missing waypoint group leaves no stray enemy in the
  // world.
  if (const std::string missing = MissingWaypoints(*manager, targetSide); !missing.empty()) {
    engine::Log::Error("EnemySpawner \"" + object().name() + "\": " + missing);
    return;
  }

  engine::Random& random = world().random();
  const int i = random.Range(0, n);
  const engine::Vec3 position = node().position();
  // With a z scale of 10 at z 4, the places run from -1 to 9.
  const float halfLength = node().localScale().z * 0.5f;
  const float z = random.Range(position.z - halfLength, position.z + halfLength);

  const engine::Template* enemyTemplate = _enemiesPrefabs[static_cast<std::size_t>(i)];
  // An unset entry costs only this spawn; the next one draws from the whole list again.
  if (!enemyTemplate) {
    engine::Log::Error("EnemySpawner \"" + object().name() + "\": enemy template " + std::to_string(i) + " is empty");
    return;
  }
  engine::SceneObject* spawned = enemyTemplate->database().Create(
      world(), *enemyTemplate, engine::Vec3(position.x, position.y, z), engine::IdentityRotation());
  if (!spawned) return;
  Enemy* enemy = spawned->Find<Enemy>();
  if (!enemy) {
    engine::Log::Error("EnemySpawner \"" + object().name() + "\": template \"" + enemyTemplate->name() +
                       "\" has no Enemy component");
    return;
  }
  engine::SceneNode* waypoint = manager->GetWaypoints(targetSide);
  enemy->targetWaypoint = waypoint ? &waypoint->object() : nullptr;
}

}  // namespace Game
