/*
 * Builds, fills, sizes and clears skin entries in a content area. MakeSkinEntry creates an entry
 * there, and ShowSkin ties it to a skin through pointers. FitSkinRows goes by the count it is
 * passed, not by the area's children.
 */
#include "game/menus/SkinEntries.h"

#include <cmath>

#include "engine/content/content_database.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/gestures/SkinScheme.h"
#include "game/menus/SkinEntry.h"
#include "game/shell/UIButtonAudio.h"

namespace Menu {

engine::SceneObject* MakeSkinEntry(const engine::Template& entryTemplate, engine::SceneObject& area) {
  engine::SceneObject* entry = entryTemplate.database().Create(area.world(), entryTemplate, &area);
  if (entry)
    if (auto* button = entry->Find<engine::Button>()) BindClick(area.world(), *button);
  return entry;
}

void ShowSkin(SkinEntry& entry, engine::Image& preview, const SkinScheme& skin, const engine::Texture* iconOfItsOwn) {
  entry.skin = &skin;
  const engine::Texture* icon = skin.previewIcon ? skin.previewIcon : iconOfItsOwn;
  if (icon) {
    entry.previewSprite.texture = icon;
    entry.previewSprite.name = skin.skinName;
    // The Image points into the entry's own sprite, so the entry must outlive the preview's use of
    // it.
    preview.sprite = &entry.previewSprite;
    preview.color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  } else {
    preview.sprite = nullptr;
    preview.color = skin.skinStartColor;
  }
  if (engine::SceneObject* name = entry.object().FindChild("Name"))
    if (auto* label = name->Find<engine::Text>()) label->text = skin.skinName;
}

void FitSkinRows(engine::SceneObject& area, std::size_t entries) {
  // Adding 2 before the whole-number division rounds up: 7 entries give 9 / 3 = 3 rows, 600 units
  // high, and no entries give 0.
  const auto rows = static_cast<float>((entries + kSkinsPerRow - 1) / kSkinsPerRow);
  engine::EnsureRectNode(area).SetSizeWithCurrentAnchors(engine::RectNode::Axis::Vertical, rows * kSkinRowHeight);
}

void ClearSkinEntries(engine::SceneObject& area) {
  // Counting down keeps the remaining indexes valid even if a destroyed child leaves the list at
  // once; the signed index starts at -1 for an empty area, which skips the loop.
  for (int i = static_cast<int>(area.node().children().size()) - 1; i >= 0; --i)
    if (engine::SceneObject* child = area.child(i)) area.world().Destroy(*child);
}

}  // namespace Menu
