#pragma once
// Creates enemies on one side of the field between the level's start and end
// events: at random moments, at random places along its spawn strip (the
// segment along world z through its position, as long as its own z scale),
// each sent to a random waypoint of the opposite side.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "game/level/GameTypes.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

namespace Game {

class EnemySpawner : public engine::Component {
public:
  // Countdown to the next spawn, in seconds of scaled time. The editor value
  // delays the first spawn after play starts; each spawn re-arms it at random.
  float spawnInterval = 2.0f;
  Side spawnSide = Side::Left;

  template <class V>
  void Fields(V& v) {
    v("spawnInterval", spawnInterval);
    v("spawnSide", spawnSide);
  }
  template <class V>
  void Methods(V& v) {
    v("DisallowSpawning", &EnemySpawner::DisallowSpawning);
    v("SpawnEnemy", &EnemySpawner::SpawnEnemy);
  }

  // Refuses a scene whose level controller cannot give this spawner a
  // waypoint: no GameManager, or its group for the opposite side unset or
  // without children.
  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnCreate() override;
  void OnUpdate() override;

  // Listener of GameManager::OnGameStart.
  void AllowSpawning(const std::vector<const engine::Template*>& enemiesPrefabs);
  // Listener of GameManager::OnGameEnd.
  void DisallowSpawning();
  void SpawnEnemy();

  bool canSpawn() const { return _canSpawn; }

  // The side whose waypoints enemies of a spawner on `side` walk to.
  static Side OppositeSide(Side side) { return side == Side::Left ? Side::Right : Side::Left; }

private:
  bool _canSpawn = false;
  std::vector<const engine::Template*> _enemiesPrefabs;
  engine::Subscription _gameStart;
  engine::Subscription _gameEnd;
};

}  // namespace Game
