#pragma once
// The Garden pond's spawner: every few seconds, while fewer than maxFish
// swim, it makes a fish at a random point of the oval inside its rectangle,
// mostly good ones to catch (each kind from its own template, so they look
// apart), each with its own leap speed. The rectangle is where the fish
// choose their swim targets; it lies well inside the water, since a turning
// fish swings wide of its target.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Template;
}  // namespace engine

class FishSpawner : public engine::Component {
public:
  const engine::Template* goodFishPrefab = nullptr;
  const engine::Template* badFishPrefab = nullptr;
  // The fish's swim area on the ground: x from minX to maxX, z from minZ to maxZ.
  float minX = -1.0f;
  float maxX = 1.0f;
  float minZ = -1.0f;
  float maxZ = 1.0f;
  float waterSurfaceHeight = 0.0f;
  int maxFish = 4;
  // Seconds between two fish, drawn between the two ends.
  engine::Vec2 interval{1.0f, 2.5f};
  // The share of fish that are good to catch.
  float goodShare = 0.75f;
  // Leap speed multipliers, drawn between the two ends.
  engine::Vec2 jumpSpeed{0.8f, 1.4f};

  template <class V>
  void Fields(V& v) {
    v("goodFishPrefab", goodFishPrefab);
    v("badFishPrefab", badFishPrefab);
    v("minX", minX);
    v("maxX", maxX);
    v("minZ", minZ);
    v("maxZ", maxZ);
    v("waterSurfaceHeight", waterSurfaceHeight);
    v("maxFish", maxFish);
    v("interval", interval);
    v("goodShare", goodShare);
    v("jumpSpeed", jumpSpeed);
  }

  void OnStart() override;
  void OnUpdate() override;

private:
  double _next = 0.0;
};
