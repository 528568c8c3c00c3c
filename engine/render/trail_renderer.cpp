/*
 * Keeps a queue of timestamped world positions and turns it into a ribbon mesh. AdvanceFrame drops
 * expired points from the front and appends the node's position at the back; AddPositions appends
 * a caller's points there too. Expiry relies on births running from earliest at the front to
 * latest at the back. BuildGeometry works on a copy, so drawing leaves the recorded points as they
 * were.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

double TrailRenderer::Now() const { return world().time().time(); }

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error(
        fmt::format("TrailRenderer.GetPosition: index {} is out of range for {} points", index, positionCount()));
    return Vec3(0.0f);
  }
  return points_[static_cast<std::size_t>(index)].position;
}

std::vector<Vec3> TrailRenderer::GetPositions() const {
  std::vector<Vec3> out;
  out.reserve(points_.size());
  for (const Point& p : points_) out.push_back(p.position);
  return out;
}

int TrailRenderer::GetPositions(std::span<Vec3> out) const {
  const std::size_t n = std::min(out.size(), points_.size());
  for (std::size_t i = 0; i < n; ++i) out[i] = points_[i].position;
  return static_cast<int>(n);
}

float TrailRenderer::GetPointAge(int index) const {
  if (index < 0 || index >= positionCount()) return 0.0f;
  return static_cast<float>(Now() - points_[static_cast<std::size_t>(index)].birth);
}

void TrailRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error(
        fmt::format("TrailRenderer.SetPosition: index {} is out of range for {} points", index, positionCount()));
    return;
  }
  // When this is the newest point, the next AdvanceFrame measures minVertexDistance from its new
  // place.
  points_[static_cast<std::size_t>(index)].position = position;
}

void TrailRenderer::AddPositions(std::span<const Vec3> positions) {
  // One reading for the whole batch, so its points expire in the same frame.
  const double now = Now();
  for (const Vec3& p : positions) points_.push_back({p, now});
}

ColoredGeometry TrailRenderer::BuildGeometry(Vec3 viewPosition) const {
  std::vector<Vec3> points = GetPositions();
  // The head follows the node between recorded points, so the ribbon ends
  // where the node is rather than up to minVertexDistance behind it.
  if (emitting && !points.empty() && points.back() != node().position()) points.push_back(node().position());
  // Fractions run from the oldest point; the head is the other end.
  const std::vector<float> fromTail = PolylineFractions(points, false);
  std::vector<float> widths;
  std::vector<Color> colours;
  for (float f : fromTail) {
    // A lone point has no length to measure along, so it counts as the head. Otherwise points at
    // distances 0, 1 and 4 have fractions 0, 0.25 and 1, giving t = 1, 0.75 and 0.
    const float t = points.size() > 1 ? 1.0f - f : 0.0f;
    widths.push_back(WidthAt(t));
    colours.push_back(ColorAt(t));
  }
  return BuildRibbon(points, widths, colours, Ribbon(viewPosition, node().forward()));
}

void TrailRenderer::AdvanceFrame(const Time& clock) {
  // The loop stops at the first live point, as those behind it are no older. With time at 5, a
  // point born at 2 goes once now reaches 7. This precedes the emitting check, so a trail that
  // stopped emitting still shrinks away.
  const double now = clock.time();
  while (!points_.empty() && now - points_.front().birth >= static_cast<double>(time)) points_.pop_front();
  if (!emitting) return;
  const Vec3 here = node().position();
  if (points_.empty() || glm::distance(here, points_.back().position) >= minVertexDistance)
    points_.push_back({here, now});
}

}  // namespace engine
