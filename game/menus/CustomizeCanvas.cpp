/*
 * Builds the skin list from the player's stats on activation, then looks for the entry whose skin
 * name equals the current skin's and hangs the checkmark under it. A tap handler is not told which
 * entry it belongs to: it asks the pointer router for the selected object, equips that object's
 * skin through the stats and moves the mark.
 */
#include "game/menus/CustomizeCanvas.h"

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "game/gestures/SkinScheme.h"
#include "game/menus/CustomizeItem.h"
#include "game/menus/SkinEntries.h"
#include "game/progress/PlayerStatsManager.h"

namespace Menu {

bool CustomizeCanvas::Validate(const engine::SceneObject& object, std::string& error) {
  const CustomizeCanvas* panel = object.Find<CustomizeCanvas>();
  if (!panel) return true;
  // The first missing reference is the one reported. The result is read back from `error`, so the
  // caller must pass it in empty. builtInSkinPreview is optional and not checked.
  if (!panel->panelToComplete)
    error = "panelToComplete is not set";
  else if (!panel->customizeItemPrefab)
    error = "customizeItemPrefab is not set";
  else if (!panel->checkmarkPrefab)
    error = "checkmarkPrefab is not set";
  return error.empty();
}

void CustomizeCanvas::OnActivated() { PopulateCustomizeItems(); }

void CustomizeCanvas::OnDeactivated() {
  if (panelToComplete) ClearSkinEntries(*panelToComplete);
  // The mark is a child of an entry and goes with it, so only the reference is dropped here.
  _checkmark.reset();
}

void CustomizeCanvas::PopulateCustomizeItems() {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!stats || !panelToComplete || !customizeItemPrefab) return;
  _entryClicks.clear();
  std::size_t made = 0;
  for (const SkinScheme* skin : stats->GetOwnedSkins()) {
    engine::SceneObject* entry = MakeSkinEntry(*customizeItemPrefab, *panelToComplete);
    if (!entry) continue;
    ++made;
    CustomizeItem* item = entry->Find<CustomizeItem>();
    engine::Button* button = entry->Find<engine::Button>();
    const engine::SceneObject* preview = entry->child(0);
    engine::Image* image = preview ? preview->Find<engine::Image>() : nullptr;
    if (!item || !button || !image) {
      engine::Log::Error("CustomizeCanvas: the entry template \"" + customizeItemPrefab->name() +
                         "\" needs a CustomizeItem and a Button, and a preview Image as child 0");
      world().Destroy(*entry);
      continue;
    }
    // The built-in skin is recognised by its address, not its name; only that one is given the
    // substitute preview.
    const bool builtIn = skin == &Global::PlayerStatsManager::BuiltInDefaultSkin();
    ShowSkin(*item, *image, *skin, builtIn ? builtInSkinPreview : nullptr);
    // The action captures the panel alone, so the same handler serves each entry and finds the
    // skin through the selection.
    _entryClicks.push_back(button->onClick.Subscribe(item, [this] { OnClickCustomize(); }));
  }
  FitSkinRows(*panelToComplete, made);

  const SkinScheme* current = stats->GetCurrentSkin();
  // The mark is placed in a second pass over the panel's children, ending at the first null child.
  // Matching is by skin name and stops at the first hit, so at most one entry is marked; without a
  // current skin none is.
  for (int i = 0; engine::SceneObject* child = panelToComplete->child(i); ++i) {
    // Entries of the last opening may still be on their way out.
    if (child->destructionPending()) continue;
    const CustomizeItem* item = child->Find<CustomizeItem>();
    if (!item || !item->skin || !current) {
      engine::Log::Info("Customize item could not be created");
      continue;
    }
    if (item->skin->skinName == current->skinName) {
      PlaceCheckmark(*child);
      break;
    }
  }
}

void CustomizeCanvas::OnClickCustomize() {
  engine::PointerRouter* router = engine::PointerRouter::current();
  engine::SceneObject* selected = router ? router->selected() : nullptr;
  const CustomizeItem* item = selected ? selected->Find<CustomizeItem>() : nullptr;
  if (!item || !item->skin) {
    engine::Log::Warning("CustomizeCanvas: the selected object is not a skin entry, nothing is equipped");
    return;
  }
  Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  if (!stats) {
    engine::Log::Warning("PlayerStatsManager instance is null!");
    return;
  }
  stats->SetCurrentSkin(item->skin->skinName);
  // The old mark must go before the new one is placed, because PlaceCheckmark overwrites the only
  // reference to it. Tapping the entry already equipped simply replaces its mark.
  if (_checkmark) world().Destroy(*_checkmark);
  PlaceCheckmark(*selected);
}

void CustomizeCanvas::PlaceCheckmark(engine::SceneObject& entry) {
  if (!checkmarkPrefab) return;
  engine::SceneObject* mark = checkmarkPrefab->database().Create(world(), *checkmarkPrefab, &entry);
  if (!mark) return;
  _checkmark = mark;
  engine::EnsureRectNode(*mark).anchoredPosition(engine::Vec2(0.0f, 0.0f));
}

}  // namespace Menu
