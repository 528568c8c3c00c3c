/*
 * Fills one item tile: Init binds the item, sets its icon and resets the count to 1, and Refresh
 * writes that count to the label, so call Refresh after Init.
 */
#include "game/creatures/ItemUI.h"

#include <string>

#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/Item.h"
#include "game/creatures/MenuBar.h"

void ItemUI::Init(MenuBar* bar, CatModel* model, std::shared_ptr<Item> shown) {
  actionBar = bar;
  rabbitModel = model;
  item = std::move(shown);
  Size = 1;
  material = item ? item->Get2DMaterial() : nullptr;
  // Without an icon the tile still keeps its item and material.
  if (!imageIcon) return;
  imageIcon->sprite = item ? item->GetSprite() : nullptr;
  if (material) imageIcon->material = material.get();
}

void ItemUI::Refresh() {
  if (nbText) nbText->text = std::to_string(Size);
}
