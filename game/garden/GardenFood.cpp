/*
 * Reads the carrot's icon and material from the registry at each call, giving null while there is
 * no registry.
 */
#include "game/garden/GardenFood.h"

#include "engine/render/material.h"
#include "game/creatures/Interface.h"

const engine::Sprite* GardenFood::GetSprite() const {
  const Interface* registry = Interface::Instance();
  return registry ? registry->carrotIcon : nullptr;
}

std::shared_ptr<engine::Material> GardenFood::Get2DMaterial() const {
  const Interface* registry = Interface::Instance();
  if (!registry || !registry->carrotMaterial) return nullptr;
  // A new copy per call, so changing it leaves the registry's material alone.
  return std::make_shared<engine::Material>(*registry->carrotMaterial);
}
