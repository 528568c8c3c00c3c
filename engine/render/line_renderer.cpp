/*
 * Keeps a line's points and turns them into ribbon geometry. The setters write into the existing
 * points and never change how many there are, so a caller sizes the line with positionCount(int)
 * first and fills it afterwards. For drawing, the points are brought into world space, then width
 * and colour are sampled along them and passed on to BuildRibbon.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

void LineRenderer::positionCount(int count) {
  // The clamp must come before the cast: -1 turned into an unsigned size would ask for an enormous
  // vector.
  positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3(0.0f));
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error(
        fmt::format("LineRenderer.GetPosition: index {} is out of range for {} positions", index, positionCount()));
    return Vec3(0.0f);
  }
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(
        fmt::format("LineRenderer.SetPosition: index {} is out of range for {} positions", index, positionCount()));
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

int LineRenderer::GetPositions(std::span<Vec3> out) const {
  // With 5 stored points and room for 3, the first 3 are copied and 3 is returned.
  const std::size_t n = std::min(out.size(), positions_.size());
  std::copy_n(positions_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
  const std::size_t n = std::min(positions.size(), positions_.size());
  std::copy_n(positions.begin(), n, positions_.begin());
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  for (const Vec3& p : positions_) out.push_back(node().ToWorld(p));
  return out;
}

ColoredGeometry LineRenderer::BuildGeometry(Vec3 viewPosition) const {
  const std::vector<Vec3> points = WorldPositions();
  std::vector<float> widths;
  std::vector<Color> colours;
  // Measured on the world-space points, so t follows world distance: points at x = 0, 1 and 4 give
  // 0, 0.25 and 1.
  for (float t : PolylineFractions(points, false)) {
    widths.push_back(WidthAt(t));
    colours.push_back(ColorAt(t));
  }
  RibbonStyle style = Ribbon(viewPosition, node().forward());
  // LineStyle has no loop setting, so it is added here.
  style.loop = loop;
  return BuildRibbon(points, widths, colours, style);
}

}  // namespace engine
