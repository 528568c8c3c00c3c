#pragma once
// The customisation panel: one entry per owned skin, in order of acquisition;
// tapping an entry equips its skin, and a checkmark marks the equipped one.
// Entries are made each time the panel opens and destroyed when it closes.
//
// Entry layout (from customizeItemPrefab): the root carries a Button and a
// CustomizeItem; child 0 is the preview Image; a child "Name" with a Text
// shows the skin's name. The checkmark is made a child of the equipped entry,
// on the entry's anchor point.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class SceneObject;
class Template;
class Texture;
}  // namespace engine

namespace Menu {

class CustomizeCanvas : public engine::Component {
public:
  // The content area, inside a scroll view, that receives the entries.
  engine::Ref<engine::SceneObject> panelToComplete;
  const engine::Template* customizeItemPrefab = nullptr;
  const engine::Template* checkmarkPrefab = nullptr;
  // The preview of the built-in skin, which as the game's own has no icon:
  // a picture of its trail rather than a plain white area.
  const engine::Texture* builtInSkinPreview = nullptr;

  template <class V>
  void Fields(V& v) {
    v("panelToComplete", panelToComplete);
    v("customizeItemPrefab", customizeItemPrefab);
    v("checkmarkPrefab", checkmarkPrefab);
    v("builtInSkinPreview", builtInSkinPreview);
  }

  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnActivated() override;
  void OnDeactivated() override;

  // The checkmark shown now, or none.
  engine::SceneObject* checkmark() const { return _checkmark.get(); }

private:
  void PopulateCustomizeItems();
  // The click action of every entry: equips the skin of the entry that was
  // just pressed (the selected object).
  void OnClickCustomize();
  void PlaceCheckmark(engine::SceneObject& entry);

  engine::Ref<engine::SceneObject> _checkmark;
  // The entries' click actions, ended when the list is made anew.
  std::vector<engine::Subscription> _entryClicks;
};

}  // namespace Menu
