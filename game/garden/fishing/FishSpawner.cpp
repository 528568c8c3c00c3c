/*
 * Waits for the time in _next, draws the following one, and makes a fish if there is room. The new
 * fish becomes a child of the spawner's object and gets its bounds, water height and leap speed
 * through Init before its first frame.
 */
#include "game/garden/fishing/FishSpawner.h"

#include <cmath>

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/garden/fishing/Fish.h"

void FishSpawner::OnStart() {
  if (!goodFishPrefab || !badFishPrefab)
    engine::Log::Error("FishSpawner on \"" + object().name() + "\" needs both fish templates: the pond stays empty");
  _next = world().time().time();
}

void FishSpawner::OnUpdate() {
  if (!goodFishPrefab || !badFishPrefab || world().time().time() < _next) return;
  auto& rng = engine::CurrentRandom();
  // Drawn before the room check, so a full pond is looked at again only after another interval.
  _next = world().time().time() + rng.Range(interval.x, interval.y);
  if (static_cast<int>(world().FindAll<Fish>().size()) >= maxFish) return;
  // A point of the oval inside the rectangle: its corners lie nearer the bank.
  const float angle = rng.Range(0.0f, 6.2831853f);
  // The square root spreads the fish evenly over the area: a draw of 0.25 gives reach 0.5, so a
  // quarter of them land in the inner half, which is a quarter of the oval.
  const float reach = std::sqrt(rng.Value());
  const engine::Vec3 at((minX + maxX) / 2.0f + (maxX - minX) / 2.0f * reach * std::cos(angle), waterSurfaceHeight,
                        (minZ + maxZ) / 2.0f + (maxZ - minZ) / 2.0f * reach * std::sin(angle));
  const engine::Quat facing = engine::FromEulerDegrees({0.0f, rng.Range(0.0f, 360.0f), 0.0f});
  const bool good = rng.Value() < goodShare;
  engine::SceneObject* made = engine::Create(good ? *goodFishPrefab : *badFishPrefab, at, facing, &object());
  Fish* fish = made ? made->Find<Fish>() : nullptr;
  if (!fish) {
    engine::Log::Error("FishSpawner: a fish template has no Fish");
    return;
  }
  fish->Init(good, rng.Range(jumpSpeed.x, jumpSpeed.y), minX, maxX, minZ, maxZ, waterSurfaceHeight);
}
