#pragma once
// The triangle strip a trail or a line is drawn with, built on the CPU in
// world space so every backend draws the same ribbon: two vertices per
// point, one on each side, `width` apart.
//
// Each point's sideways direction is across its tangent (the direction from
// the previous to the next point) and, with View alignment, across the
// direction to the viewer, so the flat side faces the camera; with
// TransformZ alignment it is across the given axis, so the ribbon's flat
// side faces along that axis. Triangles are wound to face the viewer (View)
// or against the axis (TransformZ).
//
// uv: u runs along the ribbon (Stretch: 0 to 1 over the whole length; Tile:
// one per world unit), v is 0 on one side and 1 on the other; both are then
// multiplied by textureScale. A loop joins the last point back to the first
// and repeats the first point's vertices at the end, so u runs on to the end.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/colored_geometry.h"
#include "engine/render/line_style.h"

namespace engine {

struct RibbonStyle {
  LineAlignment alignment = LineAlignment::View;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  Vec2 textureScale{1.0f, 1.0f};
  bool loop = false;
  // The camera's position, for View alignment.
  Vec3 viewPosition{0.0f};
  // The node's z axis in world space, for TransformZ alignment.
  Vec3 alignAxis{0.0f, 0.0f, 1.0f};
};

// How far along the polyline each point lies, as a fraction of its length
// (0 for the first point); all 0 when the length is 0. A loop's closing
// segment counts towards the length.
std::vector<float> PolylineFractions(std::span<const Vec3> points, bool loop);

// `widths` and `colors` hold one value per point. Fewer than two points (or
// mismatched spans) give an empty ribbon.
ColoredGeometry BuildRibbon(std::span<const Vec3> points, std::span<const float> widths, std::span<const Color> colors,
                            const RibbonStyle& style);

}  // namespace engine
