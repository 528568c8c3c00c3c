/*
 * Rebuilds the list of active enemies on each update and estimates their speed by comparing
 * positions with the previous update's tracks, matched by object id. The new tracks replace the
 * old ones, so an enemy skipped for one update starts again from zero velocity.
 */
#include "game/bot/EnemyWatch.h"

#include "engine/core/scene_node.h"
#include "engine/physics/collider.h"

namespace Bot {

void EnemyWatch::Update(double now) {
  enemies_.clear();
  std::unordered_map<std::uint64_t, Track> tracks;
  for (Game::Enemy* enemy : Game::Enemy::Enemies) {
    engine::SceneObject& object = enemy->object();
    if (object.destructionPending() || !object.activeInTree()) continue;
    SeenEnemy seen;
    seen.enemy = enemy;
    seen.id = object.id();
    seen.name = object.name();
    seen.pattern = enemy->capturePattern;
    seen.position = object.node().position();
    const auto* collider = object.Find<engine::Collider>();
    seen.aimPoint = collider ? collider->worldShape().center
                             : seen.position + engine::Vec3(0.0f, 0.5f * object.node().worldScale().y, 0.0f);
    seen.dead = enemy->isDead;
    seen.captured = enemy->isCaptured;

    Track track{seen.position, engine::Vec3(0.0f), now};
    if (const auto old = tracks_.find(seen.id); old != tracks_.end()) {
      const double dt = now - old->second.time;
      track.velocity = old->second.velocity;
      if (dt > 1e-6) {
        // Smoothed over a few frames, as an eye follows a walker.
        const engine::Vec3 measured = (seen.position - old->second.position) / static_cast<float>(dt);
        // Half old, half new: from rest, a steady 4 units per second reads as 2, then 3, then 3.5.
        track.velocity = old->second.velocity * 0.5f + measured * 0.5f;
      } else {
        // Too little time has passed to divide by, so the old sample stays and the next update
        // measures from it.
        track.time = old->second.time;
        track.position = old->second.position;
      }
    }
    seen.velocity = seen.dead || seen.captured ? engine::Vec3(0.0f) : track.velocity;
    tracks[seen.id] = track;
    enemies_.push_back(std::move(seen));
  }
  tracks_ = std::move(tracks);
}

}  // namespace Bot
