#pragma once
// The kinds of sound the sound table holds. Content names a kind by its
// member name ("END_LEVEL_VICTORY"); engine::EnumName gives it as text.

#include "engine/core/enum_names.h"

namespace Global {

enum class Sound {
  BUTTON_CLICK = 0,
  ENEMY_DESTROYED = 1,
  ENEMY_HIT = 2,
  END_LEVEL_VICTORY = 3,
  END_LEVEL_DEFEAT = 4,
};

}  // namespace Global

ENGINE_ENUM_NAMES(Global::Sound, BUTTON_CLICK, ENEMY_DESTROYED, ENEMY_HIT, END_LEVEL_VICTORY, END_LEVEL_DEFEAT);
