#pragma once
// The Garden's use of a cat's action bar: its buttons turn the bar to the
// candy or consumables face and fill that face with item tiles (a carrot and
// every cat of the garden), and the food button's long press feeds the cat.
// The bar itself leaves these handlers empty; this is the scene's own part.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Item;
class MenuBar;

class BarFaceSwitch : public engine::Component {
public:
  engine::Ref<MenuBar> bar;

  template <class V>
  void Fields(V& v) {
    v("bar", bar);
  }
  template <class V>
  void Methods(V& v) {
    v("ShowCandy", &BarFaceSwitch::ShowCandy);
    v("ShowConsumables", &BarFaceSwitch::ShowConsumables);
    v("Feed", &BarFaceSwitch::Feed);
  }

  void ShowCandy();
  void ShowConsumables();
  // The bar's cat eats a carrot.
  void Feed();

private:
  void ShowItems(int face);
  const std::shared_ptr<Item>& Food();

  std::shared_ptr<Item> _food;
};
