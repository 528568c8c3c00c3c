#pragma once
// The kit's enumerations of a cat's looks and behaviour, with their member
// names as text: printing a value gives its name, and content names values by
// it. Most end in COUNT and INVALID members; note the different sentinels
// (CAT_SHAPE's INVALID is 11, CAT_ZONE's 9, the colours' and legends' 1000).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/enum_names.h"

enum class CAT_COLOR : std::int32_t {
  SNOW_QUEEN = 0,
  SHADOW_STONE = 1,
  GOLDEN_PEACH = 2,
  YELLOW_BANANA = 3,
  COCOA_SPICE = 4,
  GREY_MIST = 5,
  ROXY_ORANGEADE = 6,
  MIDNIGHT_PLUM = 7,
  SPLASH_BLUE = 8,
  SWEET_BLUSH = 9,
  SUNNY_LEMON = 10,
  OCEAN_CYAN = 11,
  TANGY_RED = 12,
  FRESH_LEAF = 13,
  RIPE_BLUE = 14,
  PINK_PULSE = 15,
  LIME_GLOW = 16,
  VIVID_VIOLET = 17,
  SUSPICIOUS_DISH = 18,
  BLACK = 19,
  COUNT = 20,
  INVALID = 1000,
};

enum class CAT_EYES_COLOR : std::int32_t {
  LIGHT_GREEN = 0,
  YELLOW = 1,
  BROWN = 2,
  DARK_BLUE = 3,
  DARK_GREEN = 4,
  LIGHT_BLUE = 5,
  COUNT = 6,
  INVALID = 1000,
};

// The nose ("truffe") colour.
enum class CAT_TRUFFE_COLOR : std::int32_t {
  PINK = 0,
  DARKPINK = 1,
  ORANGEPINK = 2,
  ORANGE = 3,
  LIGHTBROWN = 4,
  BROWN = 5,
  DARKGREY = 6,
  BLACK = 7,
  COUNT = 8,
  INVALID = 1000,
};

// The coat pattern.
enum class CAT_SHAPE : std::int32_t {
  NONE = 0,
  RAYURES = 1,
  DALMATIEN = 2,
  RIZ = 3,
  LEOPARD = 4,
  GIRAFE = 5,
  VACHE = 6,
  ZEBRE = 7,
  SQUARE = 8,
  COUNT = 9,
  LEGENDARY = 10,
  INVALID = 11,
};

// Where on the body the pattern shows.
enum class CAT_ZONE : std::int32_t {
  NONE = 0,
  ZONE01 = 1,
  ZONE02 = 2,
  ZONE03 = 3,
  ZONE04 = 4,
  ZONE05 = 5,
  ZONE06 = 6,
  ZONE07 = 7,
  COUNT = 8,
  INVALID = 9,
};

enum class CAT_LEGENDARY : std::int32_t {
  NONE = 0,
  CHAMAN = 1,
  KITSUNE = 2,
  MANEKI = 3,
  PATRICK = 4,
  ARCANA = 5,
  UNICRON = 6,
  FEE = 7,
  TANUKI = 8,
  COUNT = 9,
  INVALID = 1000,
};

// The behaviour states of a cat's model; COUNT and INVALID are not states.
enum class CAT_STATE : std::int32_t {
  IDLE = 0,
  WALKING = 1,
  SEDUCE = 2,
  FUCK = 3,
  EAT = 4,
  TAKING = 5,
  SLEEP = 6,
  SHIT = 7,
  PUKE = 8,
  SIT = 9,
  FORCE = 10,
  SHOT = 11,
  BUZZ = 12,
  BEAUTY = 13,
  GAME = 14,
  READ = 15,
  ANGE = 16,
  POSE = 17,
  MUTATION = 18,
  DEAD = 19,
  MENU = 20,
  HIDE = 21,
  COUNT = 22,
  INVALID = 23,
};

// The thought bubbles, in the order of the registry's bubble images.
enum class SPRITE_BULLE : std::int32_t {
  BULLE_0_HUNGRY = 0,
  BULLE_1_TIRED = 1,
  BULLE_2_LEWD = 2,
  BULLE_3_LIFE = 3,
  BULLE_4_NOSPACE = 4,
  BULLE_5_CANDY = 5,
  BULLE_6_HEART = 6,
  BULLE_7_SICK = 7,
  BULLE_8_INVERSO = 8,
  BULLE_9_SOAP = 9,
  BULLE_10_WHITE = 10,
  BULLE_NONE = 11,
  OK = 12,
};

ENGINE_ENUM_NAMES(CAT_COLOR, SNOW_QUEEN, SHADOW_STONE, GOLDEN_PEACH, YELLOW_BANANA, COCOA_SPICE, GREY_MIST,
                  ROXY_ORANGEADE, MIDNIGHT_PLUM, SPLASH_BLUE, SWEET_BLUSH, SUNNY_LEMON, OCEAN_CYAN, TANGY_RED,
                  FRESH_LEAF, RIPE_BLUE, PINK_PULSE, LIME_GLOW, VIVID_VIOLET, SUSPICIOUS_DISH, BLACK, COUNT, INVALID);
ENGINE_ENUM_NAMES(CAT_EYES_COLOR, LIGHT_GREEN, YELLOW, BROWN, DARK_BLUE, DARK_GREEN, LIGHT_BLUE, COUNT, INVALID);
ENGINE_ENUM_NAMES(CAT_TRUFFE_COLOR, PINK, DARKPINK, ORANGEPINK, ORANGE, LIGHTBROWN, BROWN, DARKGREY, BLACK, COUNT,
                  INVALID);
ENGINE_ENUM_NAMES(CAT_SHAPE, NONE, RAYURES, DALMATIEN, RIZ, LEOPARD, GIRAFE, VACHE, ZEBRE, SQUARE, COUNT, LEGENDARY,
                  INVALID);
ENGINE_ENUM_NAMES(CAT_ZONE, NONE, ZONE01, ZONE02, ZONE03, ZONE04, ZONE05, ZONE06, ZONE07, COUNT, INVALID);
ENGINE_ENUM_NAMES(CAT_LEGENDARY, NONE, CHAMAN, KITSUNE, MANEKI, PATRICK, ARCANA, UNICRON, FEE, TANUKI, COUNT, INVALID);
ENGINE_ENUM_NAMES(CAT_STATE, IDLE, WALKING, SEDUCE, FUCK, EAT, TAKING, SLEEP, SHIT, PUKE, SIT, FORCE, SHOT, BUZZ,
                  BEAUTY, GAME, READ, ANGE, POSE, MUTATION, DEAD, MENU, HIDE, COUNT, INVALID);
ENGINE_ENUM_NAMES(SPRITE_BULLE, BULLE_0_HUNGRY, BULLE_1_TIRED, BULLE_2_LEWD, BULLE_3_LIFE, BULLE_4_NOSPACE,
                  BULLE_5_CANDY, BULLE_6_HEART, BULLE_7_SICK, BULLE_8_INVERSO, BULLE_9_SOAP, BULLE_10_WHITE, BULLE_NONE,
                  OK);

// The text of a kit enumeration value: its member name, or its number for a
// value that has none (a CAT_COLOR of 25 prints "25").
template <engine::NamedEnum E>
std::string KitName(E value) {
  const std::string_view name = engine::EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<long long>(value));
}

// The value with the integer n (casts that content and tables use).
template <class E>
constexpr E KitEnum(int n) {
  return static_cast<E>(n);
}
