/*
 * Fills the panel with an entry for each available skin on activation and clears it on
 * deactivation. A purchase runs through a static action that takes the entry from the pointer's
 * selection, finds the shop among the entry's parents and leaves the payment to
 * PlayerStatsManager. The entries are not rebuilt afterwards: the bought one is switched to its
 * owned look and the prices are coloured again for the new balance.
 */
#include "game/menus/ShopCanvas.h"

#include <algorithm>

#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"
#include "game/gestures/SkinScheme.h"
#include "game/menus/CurrencyCanvas.h"
#include "game/menus/ShopItem.h"
#include "game/menus/SkinEntries.h"
#include "game/progress/PlayerStatsManager.h"

namespace Menu {

namespace {

// Either step can give null when an entry lacks the expected children, so callers test the result.
engine::SceneObject* PriceTagOf(const engine::SceneObject& entry) {
  const engine::SceneObject* preview = entry.child(0);
  return preview ? preview->child(0) : nullptr;
}

// Hides the price tag of an owned skin and shows the entry's "Owned" mark.
void ShowOwned(engine::SceneObject& entry, bool owned) {
  if (engine::SceneObject* tag = PriceTagOf(entry)) tag->active(!owned);
  if (engine::SceneObject* mark = entry.FindChild("Owned")) mark->active(owned);
}

// Skins are matched by name, not by address, so two SkinScheme objects with the same name count as
// one skin.
bool Owns(const std::vector<const SkinScheme*>& owned, const SkinScheme& skin) {
  return std::any_of(owned.begin(), owned.end(), [&](const SkinScheme* s) { return s->skinName == skin.skinName; });
}

engine::Text* PriceTextOf(const engine::SceneObject& entry) {
  const engine::SceneObject* tag = PriceTagOf(entry);
  const engine::SceneObject* label = tag ? tag->child(1) : nullptr;
  return label ? label->Find<engine::Text>() : nullptr;
}

// The shop of an entry's panel, for the class-wide click action.
ShopCanvas* ShopOf(const engine::SceneObject& entry) { return entry.FindInParents<ShopCanvas>(); }

}  // namespace

bool ShopCanvas::Validate(const engine::SceneObject& object, std::string& error) {
  const ShopCanvas* shop = object.Find<ShopCanvas>();
  if (!shop) return true;
  if (!shop->panelToComplete) {
    error = "panelToComplete is not set";
    return false;
  }
  if (!shop->shopItemPrefab) {
    error = "shopItemPrefab is not set";
    return false;
  }
  return true;
}

void ShopCanvas::OnActivated() { PopulateShopItems(); }

void ShopCanvas::OnDeactivated() {
  if (panelToComplete) ClearSkinEntries(*panelToComplete);
  // The notice goes away with the panel, so the next opening does not start with an old answer.
  if (notice) notice->object().active(false);
}

void ShopCanvas::PopulateShopItems() {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!stats || !panelToComplete || !shopItemPrefab) return;
  // The subscriptions of the last filling are dropped first; otherwise they would pile up with
  // each opening of the shop.
  _entryClicks.clear();
  const std::vector<const SkinScheme*> owned = stats->GetOwnedSkins();
  const std::vector<const SkinScheme*>& skins = stats->GetAvailableSkins();
  std::size_t made = 0;
  for (const SkinScheme* skin : skins) {
    if (!skin) continue;
    engine::SceneObject* entry = MakeSkinEntry(*shopItemPrefab, *panelToComplete);
    if (!entry) continue;
    ++made;
    ShopItem* item = entry->Find<ShopItem>();
    engine::Button* button = entry->Find<engine::Button>();
    const engine::SceneObject* preview = entry->child(0);
    engine::Image* image = preview ? preview->Find<engine::Image>() : nullptr;
    engine::Text* price = PriceTextOf(*entry);
    if (!item || !button || !image || !price) {
      engine::Log::Error("ShopCanvas: the entry template \"" + shopItemPrefab->name() +
                         "\" needs a ShopItem and a Button, a preview Image as child 0, and the price Text at "
                         "child 0/0/1");
      world().Destroy(*entry);
      continue;
    }
    ShowSkin(*item, *image, *skin);
    ShowOwned(*entry, Owns(owned, *skin));
    // The action captures nothing: OnClickPurchase finds the entry through the selection, so one
    // static function serves them all.
    _entryClicks.push_back(button->onClick.Subscribe(item, [] { OnClickPurchase(); }));
    price->text = std::to_string(skin->price);
  }
  FitSkinRows(*panelToComplete, made);
  // Comes after the loop because it walks the finished children of the panel.
  ShowAffordable();
}

void ShopCanvas::ShowAffordable() {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!stats || !panelToComplete) return;
  for (int i = 0; engine::SceneObject* entry = panelToComplete->child(i); ++i) {
    const ShopItem* item = entry->Find<ShopItem>();
    engine::Text* price = PriceTextOf(*entry);
    if (!item || !item->skin || !price) continue;
    // A balance equal to the price is enough: 50 stars pay for a skin at 50. OnClickPurchase makes
    // the same comparison, and the two must agree or a price would look payable when it is not.
    const bool cannotPay = stats->GetStars() < item->skin->price;
    // The template's own colours, kept for when the balance grows.
    if (!_affordableColor) _affordableColor = price->color;
    // The normal colour is taken once, from the first entry, before any price is greyed, and is
    // then shared by all entries. Taken later, it could be the grey itself.
    price->color = cannotPay ? unaffordablePriceColor : *_affordableColor;
    // The star beside the price is greyed with it.
    const engine::SceneObject* tag = PriceTagOf(*entry);
    const engine::SceneObject* star = tag ? tag->child(0) : nullptr;
    if (engine::Image* icon = star ? star->Find<engine::Image>() : nullptr) {
      if (!_starColor) _starColor = icon->color;
      icon->color = cannotPay ? unaffordablePriceColor : *_starColor;
    }
  }
}

void ShopCanvas::Say(const std::string& text) {
  if (!notice) return;
  notice->text = text;
  notice->object().active(true);
  // Each new notice starts the wait afresh: said at time 10 with noticeSeconds at 2, it goes at
  // 12, even if an earlier one was due at 11.
  _noticeUntil = world().time().unscaledTime() + noticeSeconds;
}

std::string ShopCanvas::Notice() const {
  // Looks at the whole tree, so a notice under a hidden parent counts as not showing even while
  // its own flag is on.
  return notice && notice->object().activeInTree() ? notice->text : std::string();
}

void ShopCanvas::OnUpdate() {
  if (notice && notice->object().active() && world().time().unscaledTime() >= _noticeUntil)
    notice->object().active(false);
}

void ShopCanvas::OnClickPurchase() {
  engine::PointerRouter* router = engine::PointerRouter::current();
  engine::SceneObject* selected = router ? router->selected() : nullptr;
  const ShopItem* item = selected ? selected->Find<ShopItem>() : nullptr;
  if (!item || !item->skin) {
    engine::Log::Warning("ShopCanvas: the selected object is not a shop entry, nothing is bought");
    return;
  }
  Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!stats) {
    engine::Log::Warning("PlayerStatsManager instance is null!");
    return;
  }
  const SkinScheme& skin = *item->skin;
  ShopCanvas* shop = ShopOf(*selected);
  // Ownership is tested before the balance, so a skin already owned is reported as owned even when
  // the stars left would not pay for it.
  if (Owns(stats->GetOwnedSkins(), skin)) {
    engine::Log::Info("Skin already owned.");
    if (shop) shop->Say(skin.skinName + ": Owned");
    return;
  }
  if (stats->GetStars() < skin.price) {
    engine::Log::Info("Not enough stars to purchase this skin.");
    if (shop) shop->Say("Not enough stars");
    return;
  }
  // The balance and the owned skins change together, in one save.
  if (!stats->PurchaseSkin(skin.skinName)) return;
  // Reached only after PurchaseSkin has returned true, so a refused purchase leaves the entry and
  // the counter as they were.
  ShowOwned(*selected, true);
  if (CurrencyCanvas* counter = CurrencyCanvas::instance.get()) counter->UpdateCurrencyDisplay();
  engine::Log::Info("Purchased skin: " + skin.skinName);
  if (shop) {
    // The smaller balance can put other skins out of reach: with 100 stars, buying one at 60
    // leaves 40, and a price of 50 turns grey.
    shop->ShowAffordable();
    shop->Say(skin.skinName + " is yours!");
  }
}

}  // namespace Menu
