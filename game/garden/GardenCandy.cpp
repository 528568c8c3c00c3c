/*
 * Reads the candy's looks from the registry on each call, giving null without one.
 */
#include "game/garden/GardenCandy.h"

#include "engine/render/material.h"
#include "game/creatures/Interface.h"

const engine::Sprite* GardenCandy::GetSprite() const {
  const Interface* registry = Interface::Instance();
  return registry ? registry->candyIcon : nullptr;
}

std::shared_ptr<engine::Material> GardenCandy::Get2DMaterial() const {
  const Interface* registry = Interface::Instance();
  if (!registry || !registry->candyMaterial) return nullptr;
  // A fresh copy per call, so callers do not share one Material.
  return std::make_shared<engine::Material>(*registry->candyMaterial);
}
