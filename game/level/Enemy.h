#pragma once
// One enemy of a level: it walks on the ground towards the waypoint its
// spawner gave it, turning to face its way, and requires one gesture, its
// capturePattern. The gesture recognisers decide which enemies a gesture
// touched and call TakeDamage, Capture or ShowOutline here.
//
// Every enemy that ran its creation hook is listed in Enemies, in creation
// order, until its object is destroyed; a kill leaves it listed (its object
// goes 0.6 s later), so a kill during a scan never changes the list.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/animator.h"
#include "game/level/EnemyStats.h"
#include "game/level/GameTypes.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace Global {
class SoundManager;
}  // namespace Global

namespace Game {

class Enemy : public engine::Component {
  // The registry itself; everyone else reads it through Enemies.
  static std::vector<Enemy*> _enemies;

public:
  // Every enemy from its creation to its destruction, in creation order.
  static const std::vector<Enemy*>& Enemies;
  static constexpr int Dead = engine::Animator::StringToHash("Dead");
  // How long a wrong-gesture outline flash lasts, in seconds of scaled time.
  static constexpr float OutlineDuration = 0.8f;
  // How long a surviving hit slows the enemy down.
  static constexpr float StunDuration = 0.4f;
  // Seconds of scaled time between a kill and the removal of the enemy.
  static constexpr float RemovalDelay = 0.6f;
  // Raised by every kill once its score is added, with the enemy and the
  // points it scored: what the level's feedback shows.
  static inline engine::Event<const Enemy&, int> Killed;

  // The waypoint's scene object; its node is where the enemy walks to.
  engine::Ref<engine::SceneObject> targetWaypoint;
  const EnemyStats* enemyStats = nullptr;
  bool isDead = false;
  bool isCaptured = false;
  const engine::AudioClip* hitSound = nullptr;
  const engine::AudioClip* deathSound = nullptr;
  PatternType capturePattern = PatternType::Tap;

  template <class V>
  void Fields(V& v) {
    v("targetWaypoint", targetWaypoint);
    v("enemyStats", enemyStats);
    v("hitSound", hitSound);
    v("deathSound", deathSound);
    v("capturePattern", capturePattern);
  }
  template <class V>
  void Methods(V& v) {
    v("Capture", &Enemy::Capture);
    v("TakeDamage", &Enemy::TakeDamage);
    v("KillEnemy", &Enemy::KillEnemy);
    v("PlayHitSound", &Enemy::PlayHitSound);
    v("PlayDeathSound", &Enemy::PlayDeathSound);
  }

  void OnCreate() override;
  void OnUpdate() override;
  void OnRemoved() override;

  // From now on the enemy stands still; it can still be hit and killed.
  void Capture() { isCaptured = true; }
  // One matching hit: a stun while health remains, else the kill.
  void TakeDamage();
  // Kills and scores at once, even an enemy that is already dead.
  void KillEnemy();
  // The outline flash, for the caller to run on itself. It holds only a weak
  // handle to the outline, so it ends quietly if the enemy goes meanwhile.
  engine::Routine ShowOutline();
  void PlayHitSound();
  void PlayDeathSound();

  engine::Routine StunCoroutine(float duration);
  engine::Routine KillAnimation();

private:
  // The kind's values, or those of a blank record when the template names none.
  const EnemyStats& Stats() const;
  void Walk(const engine::SceneObject& waypoint, float frameTime);
  // The waypoint's world position, kept while its placement stays.
  engine::Vec3 TargetPosition(const engine::SceneObject& waypoint);

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::SceneObject> _killEffectPrefab;
  engine::Ref<engine::SceneObject> _sweatEffectPrefab;
  float _speed = 0.0f;
  // The world position of the waypoint with object id _targetId, as it was
  // at its node's world revision _targetRevision.
  bool _targetKnown = false;
  std::uint64_t _targetId = 0;
  std::uint64_t _targetRevision = 0;
  engine::Vec3 _targetPosition{0.0f};
  int _currentHealth = 0;
  engine::Ref<Global::SoundManager> _soundManager;
};

}  // namespace Game
