#pragma once
// The settings trails and lines share, in one place: their widths and
// colours along the length, how the ribbon turns and how a texture runs
// along it.

#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {

enum class LineAlignment {
  View,        // the ribbon's flat side faces the camera
  TransformZ,  // the ribbon lies across the node's local z axis (faces along it)
};

enum class LineTextureMode {
  Stretch,  // u runs from 0 at the start to 1 at the end, once
  Tile,     // u grows by one per world unit of length (times textureScale.x)
};

struct RibbonStyle;

// The look a trail and a line share: width and colour run from the start
// (t = 0) to the end (t = 1), and the ribbon turns and is textured as set.
struct LineStyle {
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor{1.0f};
  Color endColor{1.0f};
  LineAlignment alignment = LineAlignment::View;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  Vec2 textureScale{1.0f, 1.0f};

  // t is clamped to [0, 1].
  float WidthAt(float t) const;
  Color ColorAt(float t) const;
  // The ribbon settings of this look, seen from `viewPosition`, for a node
  // whose z axis in world space is `alignAxis`.
  RibbonStyle Ribbon(Vec3 viewPosition, Vec3 alignAxis) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LineAlignment, View, TransformZ);
ENGINE_ENUM_NAMES(engine::LineTextureMode, Stretch, Tile);
