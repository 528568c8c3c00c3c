#pragma once
// One item tile of a cat's action bar: the item's icon (drawn with the
// item's flat material when it has one), its ring and its count.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Material;
class Text;
}  // namespace engine

class CatModel;
class Item;
class MenuBar;

class ItemUI : public engine::Component {
public:
  engine::Ref<engine::Text> nbText;
  // How many of the item the tile stands for.
  int Size = 1;
  engine::Ref<engine::Image> imageIcon;
  engine::Ref<engine::Image> imageCircle;
  // The item's flat material, kept alive while the icon draws with it.
  std::shared_ptr<engine::Material> material;

  template <class V>
  void Fields(V& v) {
    v("nbText", nbText);
    v("Size", Size);
    v("imageIcon", imageIcon);
    v("imageCircle", imageCircle);
  }
  template <class V>
  void Methods(V& v) {
    v("Refresh", &ItemUI::Refresh);
  }

  void Init(MenuBar* actionBar, CatModel* rabbitModel, std::shared_ptr<Item> item);
  // The count as a decimal number.
  void Refresh();
  const std::shared_ptr<Item>& GetItem() const { return item; }

private:
  std::shared_ptr<Item> item;
  engine::Ref<CatModel> rabbitModel;
  engine::Ref<MenuBar> actionBar;
};
