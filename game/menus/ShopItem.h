#pragma once
// One entry of the shop: the skin it sells (see SkinEntry).

#include "game/menus/SkinEntry.h"

namespace Menu {

class ShopItem : public SkinEntry {};

}  // namespace Menu
