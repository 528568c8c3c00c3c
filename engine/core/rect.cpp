/*
 * Turns a rectangle into text through fmt, rounding each number to two decimals.
 */
#include "engine/core/rect.h"

#include <fmt/format.h>

namespace engine {

std::string ToString(const Rect& rect) {
  return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", rect.x, rect.y, rect.width, rect.height);
}

}  // namespace engine
