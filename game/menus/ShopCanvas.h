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
//
// The shop answers every tap on screen as well as in the log: the price of
// a skin the balance cannot pay is greyed, and the notice line says "Not
// enough stars", confirms a purchase or says the skin is owned already.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class SceneObject;
class Template;
class Text;
}  // namespace engine

namespace Menu {

class ShopCanvas : public engine::Component {
public:
  // The content area, inside a scroll view, that receives the entries.
  engine::Ref<engine::SceneObject> panelToComplete;
  const engine::Template* shopItemPrefab = nullptr;
  // The line that answers a tap; none: the shop answers in the log only.
  engine::Ref<engine::Text> notice;
  // Seconds of unscaled time a notice stays.
  float noticeSeconds = 2.0f;
  // The price and its star, for a skin the balance cannot pay.
  engine::Color unaffordablePriceColor{0.45f, 0.45f, 0.5f, 1.0f};

  template <class V>
  void Fields(V& v) {
    v("panelToComplete", panelToComplete);
    v("shopItemPrefab", shopItemPrefab);
    v("notice", notice);
    v("noticeSeconds", noticeSeconds);
    v("unaffordablePriceColor", unaffordablePriceColor);
  }

  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnActivated() override;
  void OnDeactivated() override;
  void OnUpdate() override;

  // The click action of every entry: buys the skin of the entry that was
  // just pressed (the selected object).
  static void OnClickPurchase();

  // The notice showing now; empty when none is.
  std::string Notice() const;

private:
  void PopulateShopItems();
  // Greys the price of every entry the balance cannot pay.
  void ShowAffordable();
  void Say(const std::string& text);

  double _noticeUntil = 0.0;
  // The entries' click actions, ended when the list is made anew.
  std::vector<engine::Subscription> _entryClicks;
  std::optional<engine::Color> _affordableColor;
  std::optional<engine::Color> _starColor;
};

}  // namespace Menu
