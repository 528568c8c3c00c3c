#pragma once
// A carrot: the food item of the Garden, shown in the bar's item tiles with
// the registry's carrot icon and material, and eaten by a cat.

#include <memory>
#include <string>

#include "game/creatures/Item.h"

class GardenFood : public Item {
public:
  const engine::Sprite* GetSprite() const override;
  std::string GetName() const override { return "Carrot"; }
  std::string GetDesc() const override { return "A crunchy carrot"; }
  std::shared_ptr<engine::Material> Get2DMaterial() const override;
  bool IsEat() const override { return true; }
  int GetInternalType() const override { return 1; }
  std::shared_ptr<Item> Clone() const override { return std::make_shared<GardenFood>(*this); }
};
