#pragma once
// The tag of a decoration piece: its kind, the theme of its set, its icon
// and a colour.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {
struct Sprite;
}  // namespace engine

enum class SETS_TYPE : std::int32_t {
  NONE = 0,
  BED = 1,
  GROUND = 2,
  OBJECT = 3,
  FRAME1 = 4,
  FRAME2 = 5,
  WALL = 6,
  DRESSER = 7,
  CARPET = 8,
  LAMP = 9,
  COUNT = 10,
};

// The month themes run from December (6) to November (17).
enum class SETS_GROUP : std::int32_t {
  NONE = 0,
  DEFAULT = 1,
  FARM = 2,
  PIRATE = 3,
  SPACE = 4,
  SEA = 5,
  MONTH12_DECEMBER = 6,
  MONTH01_JANUARY = 7,
  MONTH02_FEBRUARY = 8,
  MONTH03_MARCH = 9,
  MONTH04_APRIL = 10,
  MONTH05_MAY = 11,
  MONTH06_JUNE = 12,
  MONTH07_JULY = 13,
  MONTH08_AUGUST = 14,
  MONTH09_SEPTEMBER = 15,
  MONTH10_OCTOBER = 16,
  MONTH11_NOVEMBER = 17,
  EGYPT = 18,
  NOEL = 19,
  COUNT = 20,
};

ENGINE_ENUM_NAMES(SETS_TYPE, NONE, BED, GROUND, OBJECT, FRAME1, FRAME2, WALL, DRESSER, CARPET, LAMP, COUNT);
ENGINE_ENUM_NAMES(SETS_GROUP, NONE, DEFAULT, FARM, PIRATE, SPACE, SEA, MONTH12_DECEMBER, MONTH01_JANUARY,
                  MONTH02_FEBRUARY, MONTH03_MARCH, MONTH04_APRIL, MONTH05_MAY, MONTH06_JUNE, MONTH07_JULY,
                  MONTH08_AUGUST, MONTH09_SEPTEMBER, MONTH10_OCTOBER, MONTH11_NOVEMBER, EGYPT, NOEL, COUNT);

class Set : public engine::Component {
public:
  SETS_TYPE type = SETS_TYPE::NONE;
  SETS_GROUP group = SETS_GROUP::NONE;
  const engine::Sprite* sprite = nullptr;
  engine::Color color{1.0f};

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("group", group);
    v("sprite", sprite);
    v("color", color);
  }

  // The kind 0..9 whose name is exactly the text; otherwise the error
  // "Invalid param TEXT" and NONE.
  static SETS_TYPE GetSetType(std::string_view set);
};
