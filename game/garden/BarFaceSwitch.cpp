/*
 * Carries out the bar's button actions for the Garden. The two item buttons go through ShowItems,
 * which sets the bar's face and fills it with tiles; ShowActions brings the other face back.
 * Feeding and waking act on the bar's current cat, and the buttons without a use go through Say,
 * whose notice OnUpdate later hides. The carrot and the candy are each made once and shared by
 * later uses.
 */
#include "game/garden/BarFaceSwitch.h"

#include <vector>

#include "engine/content/content_database.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/ItemUI.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/GardenCandy.h"
#include "game/garden/GardenCats.h"
#include "game/garden/GardenFood.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& button) {
  if (button) button->active(true);
}

}  // namespace

void BarFaceSwitch::ShowCandy() { ShowItems(static_cast<int>(MenuBar::STATE::CANDY), {Candy()}, 3); }

void BarFaceSwitch::ShowConsumables() {
  std::vector<std::shared_ptr<Item>> items{Food()};
  if (auto* garden = world().FindFirst<GardenCats>())
    for (const auto& model : garden->cats())
      if (model && model->Cat) items.push_back(model->Cat);
  ShowItems(static_cast<int>(MenuBar::STATE::CONSUMABLES), items, 3);
}

// The face is set before Refresh, which shows the face it finds and clears old tiles; the new
// tiles must come after it.
void BarFaceSwitch::ShowItems(int face, const std::vector<std::shared_ptr<Item>>& items, int firstCount) {
  if (!bar) return;
  bar->State(static_cast<MenuBar::STATE>(face));
  bar->Refresh();
  if (!bar->itemUIPrefab || !bar->itemsContent) return;
  // Only the first tile made gets firstCount: a carrot and two cats with 3 give sizes 3, 1, 1. An
  // item whose tile fails does not use it up.
  int count = firstCount;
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

const std::shared_ptr<Item>& BarFaceSwitch::Candy() {
  if (!_candy) _candy = std::make_shared<GardenCandy>();
  return _candy;
}

void BarFaceSwitch::Feed() {
  if (bar && bar->rabbitModel) bar->rabbitModel->ApplyEffect(*Food());
}

void BarFaceSwitch::ShowActions() {
  if (!bar) return;
  for (const auto* button : {&bar->foodButton, &bar->candyButton, &bar->consumablesButton, &bar->alarmButton,
                             &bar->sellButton, &bar->hutchButton, &bar->sleepButton})
    Show(*button);
  bar->Back();
}

void BarFaceSwitch::Wake() {
  if (!bar || !bar->rabbitModel) return;
  // Wakes the cat before the actions are shown, so the buttons follow its new state.
  if (auto* garden = world().FindFirst<GardenCats>()) garden->Wake(*bar->rabbitModel);
  ShowActions();
}

void BarFaceSwitch::SellUnavailable() { Say("Cats are not sold in the Garden"); }
void BarFaceSwitch::HutchUnavailable() { Say("The Garden has no hutch"); }
void BarFaceSwitch::FoodNeedsHold() { Say("Hold Food to feed"); }

void BarFaceSwitch::Say(const std::string& text) {
  if (!notice) return;
  notice->text = text;
  notice->object().active(true);
  // A new notice restarts the time: said at 10 with 2 seconds, it goes at the first update from 12
  // on.
  _noticeUntil = world().time().unscaledTime() + noticeSeconds;
}

std::string BarFaceSwitch::Notice() const {
  // Tests the whole tree, so a notice on a hidden bar counts as none.
  return notice && notice->object().activeInTree() ? notice->text : std::string();
}

void BarFaceSwitch::OnUpdate() {
  if (notice && notice->object().active() && world().time().unscaledTime() >= _noticeUntil)
    notice->object().active(false);
}
