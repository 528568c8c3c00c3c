#pragma once
// The font the game ships, from the source tree: tests draw labels with it
// as the game does once it has read its content.

#include <string>

namespace engine::testing {

inline std::string ShippedFontPath() { return std::string(SLICEFIELD_SOURCE_DIR) + "/content/fonts/DejaVuSans.ttf"; }

}  // namespace engine::testing
