/*
 * Runs an enemy's life from registration to removal. OnCreate copies speed and health out of the
 * shared stats, and OnUpdate walks the enemy until it is dead or captured. TakeDamage either
 * starts a timed slowdown or passes to KillEnemy, which starts the closing animation, adds the
 * score, schedules the removal and raises Killed. The timed effects are routines that run beside
 * OnUpdate and share _speed and the node's scale with it.
 */
#include "game/level/Enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "game/level/GameManager.h"
#include "game/shell/SoundManager.h"

namespace Game {

std::vector<Enemy*> Enemy::_enemies;
// A const view bound to the private list, so readers see every later addition and removal but
// cannot make one.
const std::vector<Enemy*>& Enemy::Enemies = Enemy::_enemies;

namespace {

constexpr float kTurnDegreesPerSecond = 360.0f;
constexpr float kMinWalkDistance = 0.00001f;

// Turns `from` towards `to` by at most maxDegrees.
engine::Quat RotateTowards(engine::Quat from, engine::Quat to, float maxDegrees) {
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  const float c = std::abs(glm::dot(from, to));
  // Past this the two agree; below it, c is inside acos's domain.
  if (c > 0.999999f) return to;
  // The dot product is the cosine of half the angle, hence the doubling: c = 0.7071 gives 90
  // degrees, and with maxDegrees = 6 the result lies 6 / 90, about 0.067, of the way along.
  const float angle = glm::degrees(2.0f * std::acos(c));
  if (angle == 0.0f) return to;
  return engine::Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Outlives the enemy: the weak handle reads empty once the enemy is gone.
engine::Routine FlashOutline(engine::Ref<engine::Outline> outline) {
  if (!outline) co_return;
  outline->enabled(true);
  co_await engine::Seconds{Enemy::OutlineDuration};
  if (outline) outline->enabled(false);
}

}  // namespace

const EnemyStats& Enemy::Stats() const {
  static const EnemyStats blank;
  return enemyStats ? *enemyStats : blank;
}

void Enemy::OnCreate() {
  _enemies.push_back(this);

  // Copied because both values change per enemy, while the stats record is const and read again
  // after a stun.
  _speed = Stats().speed;
  _currentHealth = Stats().health;
  if (enemyStats) {
    node().localScale(engine::Vec3(enemyStats->size));
  } else {
    engine::Log::Error("Enemy \"" + object().name() +
                       "\" has no enemyStats: it stands still and dies at the first hit");
  }

  _killEffectPrefab = object().FindChild("Star hit");
  _sweatEffectPrefab = object().FindChild("Sweat hit");
  // Kept hidden until KillEnemy activates it.
  if (_killEffectPrefab) _killEffectPrefab->active(false);

  _animator = object().FindInChildren<engine::Animator>(true);
  _soundManager = Global::SoundManager::Instance;
}

void Enemy::OnRemoved() { std::erase(_enemies, this); }

void Enemy::OnUpdate() {
  if (isDead || isCaptured) return;
  if (const engine::SceneObject* waypoint = targetWaypoint.get()) Walk(*waypoint, world().time().frameTime());
}

engine::Vec3 Enemy::TargetPosition(const engine::SceneObject& waypoint) {
  // Waypoints stand still: their position is worked out again only when
  // their placement (or their group's) has moved on.
  const engine::SceneNode& at = waypoint.node();
  const std::uint64_t revision = at.worldRevision();
  // The id is compared as well, so a newly assigned waypoint refreshes the position even if its
  // revision number happens to match.
  if (!_targetKnown || waypoint.id() != _targetId || revision != _targetRevision) {
    _targetPosition = at.position();
    _targetId = waypoint.id();
    _targetRevision = revision;
    _targetKnown = true;
  }
  return _targetPosition;
}

void Enemy::Walk(const engine::SceneObject& waypoint, float frameTime) {
  engine::SceneNode& self = node();
  const engine::Vec3 position = self.position();
  const engine::Vec3 target = TargetPosition(waypoint);

  // Only x and z count: a waypoint at another height neither tilts the enemy nor changes its y.
  engine::Vec2 d(target.x - position.x, target.z - position.z);
  const float length = glm::length(d);
  // On top of the waypoint the direction becomes zero instead of a division by almost nothing, and
  // the step below moves the enemy nowhere.
  d = length > kMinWalkDistance ? d / length : engine::Vec2(0.0f);
  const engine::Vec3 direction(d.x, 0.0f, d.y);

  self.position(position + direction * _speed * frameTime);
  const engine::Quat facing = engine::HeadingRotation(direction);
  self.rotation(RotateTowards(self.rotation(), facing, kTurnDegreesPerSecond * frameTime));
}

void Enemy::TakeDamage() {
  if (isDead) return;
  // With health 2, the first hit leaves 1 and stuns, and the second leaves 0 and kills.
  _currentHealth -= 1;
  if (_currentHealth <= 0) {
    PlayDeathSound();
    KillEnemy();
  } else {
    PlayHitSound();
    StartRoutine(StunCoroutine(StunDuration));
  }
}

void Enemy::KillEnemy() {
  // Set first: from here on TakeDamage returns early and OnUpdate stops walking, so the enemy dies
  // on the spot.
  isDead = true;
  if (_killEffectPrefab) _killEffectPrefab->active(true);
  if (_animator) _animator->Fire(Dead);
  StartRoutine(KillAnimation());
  if (GameManager* manager = GameManager::instance.get()) {
    manager->score += Stats().scoreValue;
  } else {
    engine::Log::Warning("Enemy \"" + object().name() + "\" was killed with no GameManager to score it");
  }
  // The delay of 0.6 s equals the 0.2 s of growing plus the 0.4 s of shrinking in KillAnimation;
  // change them together, or the animation is cut short or the enemy lingers.
  world().Destroy(object(), RemovalDelay);
  Killed.Raise(*this, Stats().scoreValue);
}

engine::Routine Enemy::ShowOutline() { return FlashOutline(engine::Ref<engine::Outline>(Find<engine::Outline>())); }

void Enemy::PlayHitSound() {
  if (_soundManager) _soundManager->PlaySoundAsset(hitSound);
}

void Enemy::PlayDeathSound() {
  if (_soundManager) _soundManager->PlaySoundAsset(deathSound);
}

engine::Routine Enemy::StunCoroutine(float duration) {
  _speed = _speed / 5.0f;
  if (_sweatEffectPrefab)
    if (auto* particles = _sweatEffectPrefab->FindInChildren<engine::ParticleSystem>(true)) particles->Play();
  co_await engine::Seconds{duration};
  // Read back from the stats rather than multiplied by five, so the speed returns to exactly its
  // starting value.
  _speed = Stats().speed;
}

engine::Routine Enemy::KillAnimation() {
  constexpr float kGrowSeconds = 0.2f;
  constexpr float kShrinkSeconds = 0.4f;
  // Taken from the node, so the animation fits any enemy size: a scale of 2 grows to 3, passing
  // 2.5 after 0.1 s, then shrinks from 3 towards zero.
  const engine::Vec3 start = node().localScale();
  const engine::Vec3 enlarged = start * 1.5f;

  float elapsed = 0.0f;
  while (elapsed < kGrowSeconds) {
    node().localScale(start + (enlarged - start) * std::clamp(elapsed / kGrowSeconds, 0.0f, 1.0f));
    elapsed += world().time().frameTime();
    co_await engine::NextFrame{};
  }
  elapsed = 0.0f;
  while (elapsed < kShrinkSeconds) {
    node().localScale(enlarged * (1.0f - std::clamp(elapsed / kShrinkSeconds, 0.0f, 1.0f)));
    elapsed += world().time().frameTime();
    co_await engine::NextFrame{};
  }
}

}  // namespace Game
