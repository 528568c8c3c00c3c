/*
 * Turns a polyline into a two-sided strip of vertices and triangles, and evaluates the line style
 * that feeds it. BuildRibbon first sums distances along the points, then emits a pair of vertices
 * per row, then indexes neighbouring rows. The winding test reads positions back from the output,
 * so every row must exist before the first triangle is added. PolylineFractions gives the 0..1
 * positions that WidthAt and ColorAt accept.
 */
#include "engine/render/ribbon.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A direction across `tangent` and `facing`; when they are parallel, any
// direction across the tangent.
Vec3 Across(Vec3 tangent, Vec3 facing) {
  Vec3 side = glm::cross(tangent, facing);
  // A nearly vertical tangent (|y| of 0.9 or more) is crossed with kRight instead, because its
  // cross product with kUp would shrink towards zero.
  if (glm::length(side) < 1e-6f) side = glm::cross(tangent, std::abs(tangent.y) < 0.9f ? kUp : kRight);
  // Normalizing a zero vector would give NaN positions, so a tangent with no length ends here.
  if (glm::length(side) < 1e-6f) return kRight;
  return glm::normalize(side);
}

}  // namespace

std::vector<float> PolylineFractions(std::span<const Vec3> points, bool loop) {
  std::vector<float> out(points.size(), 0.0f);
  if (points.size() < 2) return out;
  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    total += glm::distance(points[i - 1], points[i]);
    out[i] = total;
  }
  // For a unit square's four corners the loop total is 4 and the fractions are 0, 0.25, 0.5, 0.75;
  // left open, the total is 3 and the last point reaches 1.
  if (loop) total += glm::distance(points.back(), points.front());
  if (total <= 0.0f) return std::vector<float>(points.size(), 0.0f);
  for (float& f : out) f /= total;
  return out;
}

ColoredGeometry BuildRibbon(std::span<const Vec3> points, std::span<const float> widths, std::span<const Color> colors,
                            const RibbonStyle& style) {
  ColoredGeometry out;
  const std::size_t n = points.size();
  if (n < 2 || widths.size() != n || colors.size() != n) return out;

  // Two points cannot enclose anything, so a loop of two is drawn as an open line.
  const bool loop = style.loop && n >= 3;
  // The extra entry is the distance at the repeated first point of a loop; an open line has no row
  // that reads it.
  std::vector<float> length(n + 1, 0.0f);
  for (std::size_t i = 1; i < n; ++i) length[i] = length[i - 1] + glm::distance(points[i - 1], points[i]);
  length[n] = length[n - 1] + (loop ? glm::distance(points[n - 1], points[0]) : 0.0f);
  const float total = loop ? length[n] : length[n - 1];

  // Inner points use the chord between both neighbours, open ends their single segment. When those
  // two positions coincide, kForward stands in.
  auto tangentAt = [&](std::size_t i) {
    const Vec3 prev = i > 0 ? points[i - 1] : (loop ? points[n - 1] : points[i]);
    const Vec3 next = i + 1 < n ? points[i + 1] : (loop ? points[0] : points[i]);
    const Vec3 d = next - prev;
    return glm::length(d) > 1e-9f ? glm::normalize(d) : kForward;
  };
  auto facingAt = [&](const Vec3& p) {
    if (style.alignment == LineAlignment::TransformZ) return -style.alignAxis;
    const Vec3 toView = style.viewPosition - p;
    return glm::length(toView) > 1e-9f ? glm::normalize(toView) : -kForward;
  };

  // The closing row reuses point 0's position but takes length[n] for u. Indexing row 0 instead
  // would run the texture backwards across the last segment.
  const std::size_t rows = loop ? n + 1 : n;
  out.vertices.reserve(rows * 2);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::size_t i = row % n;
    const Vec3 side = Across(tangentAt(i), facingAt(points[i]));
    const float u =
        style.textureMode == LineTextureMode::Tile ? length[row] : (total > 0.0f ? length[row] / total : 0.0f);
    const float half = widths[i] * 0.5f;
    out.vertices.push_back({points[i] + side * half, colors[i], Vec2(u, 0.0f) * style.textureScale});
    out.vertices.push_back({points[i] - side * half, colors[i], Vec2(u, 1.0f) * style.textureScale});
  }

  auto addTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = out.vertices[a].position, pb = out.vertices[b].position, pc = out.vertices[c].position;
    const Vec3 face = glm::cross(pb - pa, pc - pa);
    // Swapping two corners reverses the winding. Each triangle is tested at its own centre, since
    // the side facing the viewer can change along the strip.
    if (glm::dot(face, facingAt((pa + pb + pc) / 3.0f)) < 0.0f) std::swap(b, c);
    out.indices.insert(out.indices.end(), {a, b, c});
  };
  // Row 0 gives triangles from vertices 0, 1, 2 and 1, 3, 2 before any swap; three open points
  // make 6 vertices and 12 indices.
  for (std::size_t row = 0; row + 1 < rows; ++row) {
    const auto a = static_cast<std::uint32_t>(row * 2);
    addTriangle(a, a + 1, a + 2);
    addTriangle(a + 1, a + 3, a + 2);
  }
  return out;
}

// Widths 1 to 3 with a multiplier of 2 give 3 at t = 0.25: 1.5 from the blend, then doubled.
float LineStyle::WidthAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
}

Color LineStyle::ColorAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return startColor + (endColor - startColor) * t;
}

// loop is not copied, so the result keeps its default of false.
RibbonStyle LineStyle::Ribbon(Vec3 viewPosition, Vec3 alignAxis) const {
  RibbonStyle style;
  style.alignment = alignment;
  style.textureMode = textureMode;
  style.textureScale = textureScale;
  style.viewPosition = viewPosition;
  style.alignAxis = alignAxis;
  return style;
}

}  // namespace engine
