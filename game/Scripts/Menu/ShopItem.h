#pragma once
// One entry of the shop: remembers the skin it sells. Made from the shop's
// entry template and filled by the shop when it opens.

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

struct SkinScheme;

namespace Menu {

class ShopItem : public engine::Component {
public:
  const SkinScheme* skin = nullptr;

  template <class V>
  void Fields(V& v) {
    v("skin", skin);
  }

  // The picture the entry's preview shows of the skin's icon.
  engine::Sprite previewSprite;
};

}  // namespace Menu
