/*
 * Plane geometry for vectors, rectangles and bounds, plus the screen rectangle of a UI element.
 * The functions keep no state: Add changes the rectangle it is handed and the others return new
 * values. Add and PointToNormalized treat x and y separately, through one helper per axis.
 * GetScreenRect chooses between raw corners and camera projection by the placement of the root
 * canvas.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// One axis of Add: the far edge stays when the point is below, the near one when it is above.
void Grow(float& min, float& size, float point) {
  if (point < min) {
    // The size must grow before min moves, because it needs the old min: min 2, size 3 and point 0
    // give size 5, then min 0.
    size += min - point;
    min = point;
  } else if (point > min + size) {
    size += point - (min + size);
  }
}

float Normalized(float point, float min, float max) {
  // A flat axis would divide by zero below.
  if (min == max) {
    return 0.0f;
  }
  return std::clamp((point - min) / (max - min), 0.0f, 1.0f);
}

}  // namespace

engine::Vec2 QuibraExtensions::GetVector2(engine::Vec3 v) { return {v.x, v.y}; }

engine::Vec2 QuibraExtensions::Scale(engine::Vec2 v, float xFactor, float yFactor) {
  return {v.x * xFactor, v.y * yFactor};
}

engine::Vec2 QuibraExtensions::Rotate(engine::Vec2 v, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The arguments are x first, so the angle is measured from the +Y axis towards +X: (0, 1) gives 0
// and (1, 0) gives pi/2.
float QuibraExtensions::Angle(engine::Vec2 v) { return std::atan2(v.x, v.y); }

float QuibraExtensions::AnglePositif(engine::Vec2 v) {
  const float angle = Angle(v);
  // For (-1, 0) the angle -pi/2 becomes 3*pi/2.
  return angle < 0.0f ? angle + kTwoPi : angle;
}

float QuibraExtensions::DistanceSqr(engine::Vec2 a, engine::Vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

void QuibraExtensions::Add(engine::Rect& rect, engine::Vec2 point) {
  Grow(rect.x, rect.width, point.x);
  Grow(rect.y, rect.height, point.y);
}

engine::Vec2 QuibraExtensions::PointToNormalized(const engine::Bounds& bounds, engine::Vec2 point) {
  const engine::Vec3 min = bounds.min();
  const engine::Vec3 max = bounds.max();
  return {Normalized(point.x, min.x, max.x), Normalized(point.y, min.y, max.y)};
}

engine::Rect QuibraExtensions::GetScreenRect(const engine::RectNode& element, const engine::Camera* camera) {
  const auto corners = element.GetWorldCorners();
  engine::Vec2 p{corners[1]};
  engine::Vec2 q{corners[3]};
  const engine::Canvas* root = element.rootCanvas();
  // An overlay canvas lays its elements out in screen pixels; a camera would
  // project those pixels as if they were world positions.
  if (!root || root->placement != engine::CanvasPlacement::Overlay) {
    if (camera == nullptr) {
      camera = engine::Camera::main(element.world());
    }
    if (camera == nullptr) {
      return {};
    }
    p = engine::Vec2(camera->WorldToScreen(corners[1]));
    q = engine::Vec2(camera->WorldToScreen(corners[3]));
  }
  // Taking min and abs keeps the size from going negative, whichever of the two corners is the
  // lower or the left one.
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
}
