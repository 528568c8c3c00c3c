#pragma once
// What a canvas hands to a drawing backend: an ordered list of quads, the
// first drawn first. Nothing here touches a GPU; a backend draws each quad as
// two triangles (or, for a radial fill, as the fan RadialFillFan gives).

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {

class Material;
class SceneObject;
class Texture;

enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts, by method: Horizontal 0 left, 1 right; Vertical 0
// bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
struct UiQuad {
  // Screen pixels, origin bottom-left: bottom left, top left, top right,
  // bottom right of the (possibly rotated) quad.
  std::array<Vec2, 4> corners{};
  // The bounds of `corners`.
  Rect screenRect;
  // The same corners in world space, for a backend that draws world-space
  // canvases through their camera (worldSpace true). On overlay canvases they
  // are the screen pixels with the node's z.
  std::array<Vec3, 4> worldCorners{};
  bool worldSpace = false;

  // Multiplies the texture's colour; the whole colour when there is no texture.
  Color color{1.0f};
  const Texture* texture = nullptr;
  // The part of the texture drawn, in 0..1 with the origin bottom-left.
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  const Material* material = nullptr;

  // Horizontal and vertical fills are already cut into the corners and
  // uvRect. A radial fill below 1 is left to the backend: draw
  // RadialFillFan(quad) instead of the whole quad.
  bool radialFill = false;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;

  // Set under a ClipRect: only the part inside clipRect (screen pixels) shows.
  bool clipped = false;
  Rect clipRect;

  // The object whose component made the quad.
  const SceneObject* source = nullptr;
};

struct UiVertex {
  Vec2 position{0.0f};  // screen pixels
  Vec2 uv{0.0f};
};

// The filled part of a radial quad as a triangle fan: the centre first, then
// the outline in fill order. Empty for a fill of 0; the whole quad for 1.
std::vector<UiVertex> RadialFillFan(const UiQuad& quad);

// Keeps the part of the quad between `lo` and `hi`, in 0..1 of its own span
// (0, 0 bottom left): corners, world corners, screen rectangle and uvRect.
void CutQuad(UiQuad& quad, Vec2 lo, Vec2 hi);

// Bilinear point of a quad's corners at (u, v) in 0..1 (0, 0 bottom left).
Vec2 QuadPoint(const std::array<Vec2, 4>& corners, Vec2 uv);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageFillMethod, Horizontal, Vertical, Radial360);
