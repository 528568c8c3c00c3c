#pragma once
// Which overlay panel of the menu shows; LevelSelect shows none.

#include <string_view>

#include "engine/core/enum_names.h"

namespace Menu {

enum class MenuState {
  Settings = 0,
  Shop = 1,
  Customize = 2,
  LevelSelect = 3,
  // The credits sit in a panel of their own, opened from the menu's Credits button.
  Credits = 4,
};

}  // namespace Menu

ENGINE_ENUM_NAMES(Menu::MenuState, Settings, Shop, Customize, LevelSelect, Credits);

namespace Menu {

constexpr std::string_view MenuStateName(MenuState value) { return engine::EnumName(value); }

}  // namespace Menu
