#pragma once
// One entry of the customisation panel: the skin it equips (see SkinEntry).

#include "game/menus/SkinEntry.h"

namespace Menu {

class CustomizeItem : public SkinEntry {};

}  // namespace Menu
