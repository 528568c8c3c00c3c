#include "game/garden/BarFaceSwitch.h"

#include "engine/content/content_database.h"
#include "engine/core/world.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/ItemUI.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/GardenCats.h"
#include "game/garden/GardenFood.h"

void BarFaceSwitch::ShowCandy() { ShowItems(static_cast<int>(MenuBar::STATE::CANDY)); }
void BarFaceSwitch::ShowConsumables() { ShowItems(static_cast<int>(MenuBar::STATE::CONSUMABLES)); }

void BarFaceSwitch::ShowItems(int face) {
  if (!bar) return;
  bar->State(static_cast<MenuBar::STATE>(face));
  bar->Refresh();
  if (!bar->itemUIPrefab || !bar->itemsContent) return;
  std::vector<std::shared_ptr<Item>> items{Food()};
  if (auto* garden = world().FindFirst<GardenCats>())
    for (const auto& model : garden->cats())
      if (model && model->Cat) items.push_back(model->Cat);
  int count = 3;
  for (const auto& item : items) {
    engine::SceneObject* made = engine::Create(*bar->itemUIPrefab, bar->itemsContent.get());
    ItemUI* tile = made ? made->Find<ItemUI>() : nullptr;
    if (!tile) continue;
    tile->Init(bar.get(), bar->rabbitModel.get(), item);
    tile->Size = count;
    count = 1;
    tile->Refresh();
  }
}

const std::shared_ptr<Item>& BarFaceSwitch::Food() {
  if (!_food) _food = std::make_shared<GardenFood>();
  return _food;
}

void BarFaceSwitch::Feed() {
  if (bar && bar->rabbitModel) bar->rabbitModel->ApplyEffect(*Food());
}
