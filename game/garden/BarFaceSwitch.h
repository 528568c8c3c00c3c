#pragma once
// The Garden's use of a cat's action bar. The bar leaves its handlers empty;
// this is the scene's own part: the candy button fills the items face with
// candy tiles, the items button with a carrot and every cat of the garden,
// and the food button's long press feeds the cat. The bar only ever hides
// buttons, so the actions face is shown again whole before the bar hides
// what the cat's state allows (after a selection, a nap, a wake-up), and the
// alarm wakes a sleeping cat. Buttons with nothing to do in the Garden (sell,
// hutch, a short press on food) say so on the bar's notice for a moment.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}  // namespace engine

class Item;
class MenuBar;

class BarFaceSwitch : public engine::Component {
public:
  engine::Ref<MenuBar> bar;
  // A line on the bar that shows a short notice.
  engine::Ref<engine::Text> notice;
  // Seconds of unscaled time a notice stays.
  float noticeSeconds = 2.0f;

  template <class V>
  void Fields(V& v) {
    v("bar", bar);
    v("notice", notice);
    v("noticeSeconds", noticeSeconds);
  }
  template <class V>
  void Methods(V& v) {
    v("ShowCandy", &BarFaceSwitch::ShowCandy);
    v("ShowConsumables", &BarFaceSwitch::ShowConsumables);
    v("Feed", &BarFaceSwitch::Feed);
    v("ShowActions", &BarFaceSwitch::ShowActions);
    v("Wake", &BarFaceSwitch::Wake);
    v("SellUnavailable", &BarFaceSwitch::SellUnavailable);
    v("HutchUnavailable", &BarFaceSwitch::HutchUnavailable);
    v("FoodNeedsHold", &BarFaceSwitch::FoodNeedsHold);
  }

  void OnUpdate() override;

  void ShowCandy();
  void ShowConsumables();
  // The bar's cat eats a carrot.
  void Feed();
  // The actions face, every button shown that the cat's state allows.
  void ShowActions();
  // The alarm: the bar's sleeping cat wakes.
  void Wake();
  void SellUnavailable();
  void HutchUnavailable();
  void FoodNeedsHold();

  // The notice showing now; empty when none is.
  std::string Notice() const;

private:
  void ShowItems(int face, const std::vector<std::shared_ptr<Item>>& items, int firstCount);
  void Say(const std::string& text);
  const std::shared_ptr<Item>& Food();
  const std::shared_ptr<Item>& Candy();

  std::shared_ptr<Item> _food;
  std::shared_ptr<Item> _candy;
  double _noticeUntil = 0.0;
};
