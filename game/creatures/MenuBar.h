#pragma once
// A selected cat's action bar: a panel with two faces, the cat's actions
// (food, candy, consumables, alarm, sell, hutch, sleep, ...) and a list of
// item tiles. The cat model opens it (CatModel::Select) and the bar drives
// the model (sleep).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class RectNode;
class Template;
class Text;
}  // namespace engine

class CatModel;

class MenuBar : public engine::Component {
public:
  // The bar's face.
  enum class STATE : std::int32_t { ACTIONS = 0, CANDY = 1, CONSUMABLES = 2, INVALID = 3 };

  static constexpr bool debug = false;

  engine::Ref<CatModel> rabbitModel;
  engine::Ref<engine::RectNode> actionsSub;
  engine::Ref<engine::RectNode> itemsSub;
  engine::Ref<engine::SceneObject> itemsContent;
  engine::Ref<engine::SceneObject> foodButton;
  engine::Ref<engine::SceneObject> candyButton;
  engine::Ref<engine::SceneObject> consumablesButton;
  engine::Ref<engine::SceneObject> alarmButton;
  engine::Ref<engine::SceneObject> sellButton;
  engine::Ref<engine::SceneObject> hutchButton;
  engine::Ref<engine::SceneObject> sleepButton;
  engine::Ref<engine::Text> textNbCandy;
  engine::Ref<engine::Text> textNbCarrots;
  engine::Ref<engine::Text> textNbConsomables;
  engine::Ref<engine::Text> textNbAlarms;
  engine::Ref<engine::Image> candyIcon1;
  engine::Ref<engine::Image> candyIcon2;
  engine::Ref<engine::Image> candyIcon3;
  engine::Ref<engine::Image> foodIcon;
  // The template of an item tile (an ItemUI).
  const engine::Template* itemUIPrefab = nullptr;

  template <class V>
  void Fields(V& v) {
    v("rabbitModel", rabbitModel);
    v("actionsSub", actionsSub);
    v("itemsSub", itemsSub);
    v("itemsContent", itemsContent);
    v("foodButton", foodButton);
    v("candyButton", candyButton);
    v("consumablesButton", consumablesButton);
    v("alarmButton", alarmButton);
    v("sellButton", sellButton);
    v("hutchButton", hutchButton);
    v("sleepButton", sleepButton);
    v("textNbCandy", textNbCandy);
    v("textNbCarrots", textNbCarrots);
    v("textNbConsomables", textNbConsomables);
    v("textNbAlarms", textNbAlarms);
    v("candyIcon1", candyIcon1);
    v("candyIcon2", candyIcon2);
    v("candyIcon3", candyIcon3);
    v("foodIcon", foodIcon);
    v("itemUIPrefab", itemUIPrefab);
  }
  template <class V>
  void Methods(V& v) {
    v("Refresh", &MenuBar::Refresh);
    v("Back", &MenuBar::Back);
    v("OnClickSleep", &MenuBar::OnClickSleep);
    v("SelectCandy", &MenuBar::SelectCandy);
    v("SelectConsumable", &MenuBar::SelectConsumable);
    v("OnClickFood", &MenuBar::OnClickFood);
    v("OnClickFoodLongPress", &MenuBar::OnClickFoodLongPress);
    v("OnClickSell", &MenuBar::OnClickSell);
    v("OnClickSellAll", &MenuBar::OnClickSellAll);
    v("OnClickInfos", &MenuBar::OnClickInfos);
    v("OnClickMutation", &MenuBar::OnClickMutation);
    v("OnClickAlarm", &MenuBar::OnClickAlarm);
    v("OnClicGenerateName", &MenuBar::OnClicGenerateName);
    v("OnClickHutch", &MenuBar::OnClickHutch);
  }

  // The face; writing it does not refresh.
  STATE State() const { return _state; }
  void State(STATE value) { _state = value; }

  // Shows the current face: the items face with its tiles cleared, or the
  // actions face with the buttons the cat's state and kind allow.
  void Refresh();
  // Back to the actions face.
  void Back();
  // Whether a screen point (x, y; z ignored) lies on the visible face.
  bool ClickedOn(engine::Vec3 position) const;
  // Puts the cat to sleep with no time limit.
  void OnClickSleep();

  // Button handlers bound in content; the bar itself does nothing for them.
  void SelectCandy() {}
  void SelectConsumable() {}
  void OnClickFood() {}
  void OnClickFoodLongPress() {}
  void OnClickSell() {}
  void OnClickSellAll() {}
  void OnClickInfos() {}
  void OnClickMutation() {}
  void OnClickAlarm() {}
  void OnClicGenerateName() {}
  void OnClickHutch() {}

private:
  STATE _state = STATE::INVALID;
};

ENGINE_ENUM_NAMES(MenuBar::STATE, ACTIONS, CANDY, CONSUMABLES, INVALID);
