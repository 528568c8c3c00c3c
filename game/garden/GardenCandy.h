#pragma once
// A candy: the treat of the Garden, shown in the bar's candy tiles with
// the registry's candy icon and material.

#include <memory>
#include <string>

#include "game/creatures/Item.h"

class GardenCandy : public Item {
public:
  const engine::Sprite* GetSprite() const override;
  std::string GetName() const override { return "Candy"; }
  std::string GetDesc() const override { return "A sweet for a good cat"; }
  std::shared_ptr<engine::Material> Get2DMaterial() const override;
  bool IsEat() const override { return false; }
  int GetInternalType() const override { return 2; }
  std::shared_ptr<Item> Clone() const override { return std::make_shared<GardenCandy>(*this); }
};
