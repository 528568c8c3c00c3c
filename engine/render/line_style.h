#pragma once
// Settings shared by trails and lines: how the ribbon turns and how a
// texture runs along it.

#include <string_view>

#include "engine/core/enum_names.h"

namespace engine {

enum class LineAlignment {
  View,        // the ribbon's flat side faces the camera
  TransformZ,  // the ribbon lies across the node's local z axis (faces along it)
};

enum class LineTextureMode {
  Stretch,  // u runs from 0 at the start to 1 at the end, once
  Tile,     // u grows by one per world unit of length (times textureScale.x)
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LineAlignment, View, TransformZ);
ENGINE_ENUM_NAMES(engine::LineTextureMode, Stretch, Tile);
