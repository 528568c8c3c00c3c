#pragma once
// One entry of the customisation panel: remembers the skin it equips. Made
// from the panel's entry template and filled by the panel when it opens.

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

struct SkinScheme;

namespace Menu {

class CustomizeItem : public engine::Component {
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
