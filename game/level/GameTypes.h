#pragma once
// The level-play enumerations shared by the level controller, enemies,
// spawners and gesture recognisers. Content names a value by its member name
// ("Circle", "Right"); engine::EnumName gives it as text, and the names are
// also the text of log lines (a hit logs "Tap", "Circle" or "Cut").

#include <string_view>

#include "engine/core/enum_names.h"

namespace Game {

// The gesture an enemy requires and the gesture a recogniser reports.
enum class PatternType {
  Tap = 0,
  Circle = 1,
  Cut = 2,
};

// The level state; it decides the time scale and which panel shows.
enum class State {
  Playing = 0,
  Tutorial = 1,
  Pause = 2,
  GameOver = 3,
};

// The side of the field a spawner stands on.
enum class Side {
  Left = 0,
  Right = 1,
};

}  // namespace Game

ENGINE_ENUM_NAMES(Game::PatternType, Tap, Circle, Cut);
ENGINE_ENUM_NAMES(Game::State, Playing, Tutorial, Pause, GameOver);
ENGINE_ENUM_NAMES(Game::Side, Left, Right);

namespace Game {

// Member names; empty for a value outside the enumeration.
constexpr std::string_view PatternTypeName(PatternType value) { return engine::EnumName(value); }
constexpr std::string_view StateName(State value) { return engine::EnumName(value); }
constexpr std::string_view SideName(Side value) { return engine::EnumName(value); }

}  // namespace Game
