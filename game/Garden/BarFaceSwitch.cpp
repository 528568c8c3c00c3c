/*
 * Puts the action bar on one of its item faces and fills it with tiles made from the bar's prefab,
 * one for each item the garden lists. The two show methods differ only in the state they pass on.
 * Feeding works apart from the tiles and applies the garden's food to the bar's model.
 */
#include "game/Garden/BarFaceSwitch.h"

#include "engine/content/content_database.h"
#include "engine/core/world.h"
#include "game/Cat/Scripts/Models/CatModel.h"
#include "game/Cat/Scripts/UI/ItemUI.h"
#include "game/Cat/Scripts/UI/MenuBar.h"
#include "game/Garden/GardenCats.h"

void BarFaceSwitch::ShowCandy() { ShowItems(static_cast<int>(MenuBar::STATE::CANDY)); }
void BarFaceSwitch::ShowConsumables() { ShowItems(static_cast<int>(MenuBar::STATE::CONSUMABLES)); }

void BarFaceSwitch::ShowItems(int face) {
  if (!bar) return;
  bar->State(static_cast<MenuBar::STATE>(face));
  bar->Refresh();
  auto* garden = world().FindObjectOfType<GardenCats>();
  if (!garden || !bar->itemUIPrefab || !bar->itemsContent) return;
  // The first tile made gets Size 3 and later ones 1; an object without an ItemUI does not use up
  // the 3.
  int count = 3;
  for (const auto& item : garden->ItemsForTiles()) {
    engine::SceneObject* made = engine::Create(*bar->itemUIPrefab, bar->itemsContent.get());
    ItemUI* tile = made ? made->Find<ItemUI>() : nullptr;
    if (!tile) continue;
    tile->Init(bar.get(), bar->rabbitModel.get(), item);
    tile->Size = count;
    count = 1;
    tile->Refresh();
  }
}

void BarFaceSwitch::Feed() {
  auto* garden = world().FindObjectOfType<GardenCats>();
  if (bar && bar->rabbitModel && garden && garden->food()) bar->rabbitModel->ApplyEffect(*garden->food());
}
