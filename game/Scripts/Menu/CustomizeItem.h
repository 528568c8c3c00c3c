#pragma once
// One entry of the customisation panel: the skin it equips (see SkinEntry).

#include "game/Scripts/Menu/SkinEntry.h"

namespace Menu {

class CustomizeItem : public SkinEntry {};

}  // namespace Menu
