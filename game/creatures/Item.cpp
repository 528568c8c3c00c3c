#include "game/creatures/Item.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"

Item::Item(Placement placement) {
  // The world's generator cannot refuse a draw, so the fallback placement
  // (the origin, unturned) is never needed here.
  if (placement == Placement::Random) RandomizePosition();
}

void Item::RandomizePosition() {
  auto& rng = engine::CurrentRandom();
  const float x = rng.Range(0.1f, 0.9f);
  const float y = rng.Range(0.0f, 1.0f);
  position = {x, y};
  const float degrees = rng.Range(70.0f, 110.0f);
  rotation = glm::angleAxis(glm::radians(degrees), engine::Vec3(0.0f, 1.0f, 0.0f));
}
