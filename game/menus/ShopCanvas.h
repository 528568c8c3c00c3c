#pragma once
// The shop panel: one entry per skin the game offers, in shop order, with its
// preview and its price; tapping the entry of a skin not yet owned buys it
// with stars. Entries are made each time the panel opens and destroyed when
// it closes, so the shop always shows the store as it is.
//
// Entry layout (from shopItemPrefab): the root carries a Button and a
// ShopItem; child 0 is the preview Image; its child 0 is the price tag,
// hidden while the skin is owned, whose child 1 is the price Text. A child
// "Name" with a Text shows the skin's name, and a child "Owned", when there
// is one, shows while the price tag is hidden.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

namespace Menu {

class ShopCanvas : public engine::Component {
public:
  // The content area, inside a scroll view, that receives the entries.
  engine::Ref<engine::SceneObject> panelToComplete;
  const engine::Template* shopItemPrefab = nullptr;

  template <class V>
  void Fields(V& v) {
    v("panelToComplete", panelToComplete);
    v("shopItemPrefab", shopItemPrefab);
  }

  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnActivated() override;
  void OnDeactivated() override;

  // The click action of every entry: buys the skin of the entry that was
  // just pressed (the selected object).
  static void OnClickPurchase();

private:
  void PopulateShopItems();

  // The entries' click actions, ended when the list is made anew.
  std::vector<engine::Subscription> _entryClicks;
};

}  // namespace Menu
