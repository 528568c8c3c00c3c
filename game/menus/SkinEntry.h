#pragma once
// What a shop entry and a customisation entry have in common: the skin the
// entry stands for, and the picture its preview shows of the skin's icon.
// Made from an entry template and filled by its panel when the panel opens.

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

struct SkinScheme;

namespace Menu {

class SkinEntry : public engine::Component {
public:
  const SkinScheme* skin = nullptr;

  template <class V>
  void Fields(V& v) {
    v("skin", skin);
  }

  // Kept for as long as the entry's preview shows the icon.
  engine::Sprite previewSprite;
};

}  // namespace Menu
