/*
 * Works in a quad's own 0..1 span, so a rotated quad needs no case of its own. CutQuad maps the
 * kept span back to corners and texture; RadialFillFan walks the outline of the span and maps each
 * point through VertexAt.
 */
#include "engine/ui/ui_quad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Vec2 QuadPoint(const std::array<Vec2, 4>& corners, Vec2 uv) {
  const Vec2 bottom = corners[0] + (corners[3] - corners[0]) * uv.x;
  const Vec2 top = corners[1] + (corners[2] - corners[1]) * uv.x;
  return bottom + (top - bottom) * uv.y;
}

namespace {

// A template so that the 2D screen corners and 3D world corners are cut by the same rule.
template <class P>
P Bilinear(const std::array<P, 4>& c, Vec2 uv) {
  const P bottom = c[0] + (c[3] - c[0]) * uv.x;
  const P top = c[1] + (c[2] - c[1]) * uv.x;
  return bottom + (top - bottom) * uv.y;
}

}  // namespace

void CutQuad(UiQuad& q, Vec2 lo, Vec2 hi) {
  const std::array<Vec2, 4> at{lo, Vec2(lo.x, hi.y), hi, Vec2(hi.x, lo.y)};
  // Copies, because the loop overwrites the corners that later points are still computed from.
  const auto corners = q.corners;
  const auto world = q.worldCorners;
  Vec2 min = Bilinear(corners, at[0]);
  Vec2 max = min;
  for (std::size_t i = 0; i < 4; ++i) {
    q.corners[i] = Bilinear(corners, at[i]);
    q.worldCorners[i] = Bilinear(world, at[i]);
    min = glm::min(min, q.corners[i]);
    max = glm::max(max, q.corners[i]);
  }
  q.screenRect = {min.x, min.y, max.x - min.x, max.y - min.y};
  const Rect uv = q.uvRect;
  // Relative to the present uvRect, so cuts add up: x 0.5, width 0.5 cut to its left half gives
  // width 0.25.
  q.uvRect = {uv.x + uv.width * lo.x, uv.y + uv.height * lo.y, uv.width * (hi.x - lo.x), uv.height * (hi.y - lo.y)};
}

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The point of the unit square's outline seen from its centre at this angle;
// angles are taken in the square's own space, so its corners lie at 45°.
Vec2 OutlinePoint(float angle) {
  const Vec2 dir{std::cos(angle), std::sin(angle)};
  // Stretches the direction until its larger part is 0.5: angle 0 gives (1, 0.5), 45° gives (1,
  // 1).
  const float t = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
  return Vec2(0.5f) + dir * t;
}

UiVertex VertexAt(const UiQuad& quad, Vec2 p) {
  return {QuadPoint(quad.corners, p), quad.uvRect.position() + p * quad.uvRect.size()};
}

}  // namespace

std::vector<UiVertex> RadialFillFan(const UiQuad& quad) {
  const float amount = quad.radialFill ? std::clamp(quad.fillAmount, 0.0f, 1.0f) : 1.0f;
  if (!(amount > 0.0f)) return {};
  static constexpr float kStart[4] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left, in half turns
  const float start = kStart[std::clamp(quad.fillOrigin, 0, 3)] * std::numbers::pi_v<float>;
  const float sign = quad.fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * kTwoPi;

  // Angles from the start in fill order. Corners inside the sweep must be among them, or a
  // triangle would cut the corner off. Half a clockwise fill from the bottom gives 0°, 45°, 135°
  // and 180°.
  std::vector<float> along{0.0f};
  for (int k = 0; k < 4; ++k) {
    const float corner = (0.25f + 0.5f * static_cast<float>(k)) * std::numbers::pi_v<float>;
    float d = std::fmod(sign * (corner - start), kTwoPi);
    if (d < 0.0f) d += kTwoPi;
    if (d > 0.0f && d < sweep) along.push_back(d);
  }
  std::sort(along.begin(), along.end());
  along.push_back(sweep);

  std::vector<UiVertex> fan;
  fan.push_back(VertexAt(quad, Vec2(0.5f)));
  for (float d : along) fan.push_back(VertexAt(quad, OutlinePoint(start + sign * d)));
  return fan;
}

}  // namespace engine
