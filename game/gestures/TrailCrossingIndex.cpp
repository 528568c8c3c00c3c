#include "game/gestures/TrailCrossingIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/gestures/SegmentCrossing.h"

namespace Game {

namespace {

// A box spanning more cells than this is not placed in the grid.
constexpr std::int64_t kMaxCellsPerBox = 64;
// Cell coordinates beyond this are not placed either (far or non-finite points).
constexpr double kMaxCellCoordinate = 1e9;
// Compact the segment store once it holds this many expired segments and more expired than live ones.
constexpr std::int64_t kCompactAfter = 256;

std::uint64_t CellKey(std::int64_t x, std::int64_t y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

bool Finite(engine::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

TrailCrossingIndex::TrailCrossingIndex(float cellSize) : cellSize_(1.0f) { this->cellSize(cellSize); }

void TrailCrossingIndex::cellSize(float size) {
  cellSize_ = std::isfinite(size) && size > 1e-6f ? size : 1e-6f;
  Reset();
}

void TrailCrossingIndex::Reset() {
  points_.clear();
  firstId_ = 0;
  storeBase_ = 0;
  segments_.clear();
  stamps_.clear();
  cells_.clear();
  unplaced_.clear();
  crossing_.reset();
  needsRebuild_ = false;
  maxLength_ = 0.0f;
  maxCoordinate_ = 0.0f;
}

bool TrailCrossingIndex::Update(const std::vector<engine::Vec3>& points) {
  testedLastUpdate_ = 0;
  const std::size_t kept = points_.size();

  // How many old points expired: the new list must start with the rest of
  // the old one, exactly.
  std::optional<std::size_t> expired;
  for (std::size_t k = 0; k < kept && !expired; ++k) {
    const std::size_t overlap = kept - k;
    if (points.size() < overlap) continue;
    if (std::equal(points_.begin() + static_cast<std::ptrdiff_t>(k), points_.end(), points.begin())) expired = k;
  }
  if (kept == 0) expired = 0;

  if (!expired) return Rebuild(points);
  Expire(*expired);
  if (needsRebuild_) return Rebuild(points);

  for (std::size_t i = points_.size(); i < points.size(); ++i) {
    if (points_.empty()) {
      points_.push_back(points[i]);
      continue;
    }
    Append(points[i]);
  }
  return crossing_.has_value();
}

bool TrailCrossingIndex::Rebuild(const std::vector<engine::Vec3>& points) {
  Reset();
  for (const engine::Vec3& p : points) {
    if (points_.empty()) {
      points_.push_back(p);
    } else {
      Append(p);
    }
  }
  return crossing_.has_value();
}

void TrailCrossingIndex::Expire(std::size_t count) {
  if (count == 0) return;
  const std::size_t liveSegments = points_.empty() ? 0 : points_.size() - 1;
  firstId_ += static_cast<std::int64_t>(std::min(count, liveSegments));
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(count));
  if (crossing_ && crossing_->first < firstId_) {
    // The crossing that was known is gone; pairs after it were never tried.
    crossing_.reset();
    needsRebuild_ = true;
    return;
  }
  const std::int64_t expiredInStore = firstId_ - storeBase_;
  const std::int64_t live = static_cast<std::int64_t>(segments_.size()) - expiredInStore;
  if (expiredInStore >= kCompactAfter && expiredInStore > live) Compact();
}

void TrailCrossingIndex::Compact() {
  segments_.erase(segments_.begin(), segments_.begin() + static_cast<std::ptrdiff_t>(firstId_ - storeBase_));
  storeBase_ = firstId_;
  stamps_.assign(segments_.size(), 0);
  cells_.clear();
  unplaced_.clear();
  for (std::size_t i = 0; i < segments_.size(); ++i) Insert(storeBase_ + static_cast<std::int64_t>(i));
}

float TrailCrossingIndex::Margin() const {
  // How far apart two boxes may be and DoSegmentsIntersect still, through
  // rounding, report their segments as crossing: its error grows with the
  // segments' lengths and the coordinates' size over the smallest
  // determinant it accepts (0.0001). Generous by a wide factor.
  const float length = maxLength_;
  const float size = maxCoordinate_;
  return 1e-2f * length * length * (6.0f * size + length) + 1e-5f * (1.0f + size);
}

bool TrailCrossingIndex::CellRange(const Box& box, float margin, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1,
                                   std::int64_t& y1) const {
  const double lo[2] = {(static_cast<double>(box.minX) - margin) / cellSize_,
                        (static_cast<double>(box.minY) - margin) / cellSize_};
  const double hi[2] = {(static_cast<double>(box.maxX) + margin) / cellSize_,
                        (static_cast<double>(box.maxY) + margin) / cellSize_};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(std::abs(lo[axis]) < kMaxCellCoordinate && std::abs(hi[axis]) < kMaxCellCoordinate)) return false;
  }
  x0 = static_cast<std::int64_t>(std::floor(lo[0]));
  y0 = static_cast<std::int64_t>(std::floor(lo[1]));
  x1 = static_cast<std::int64_t>(std::floor(hi[0]));
  y1 = static_cast<std::int64_t>(std::floor(hi[1]));
  return (x1 - x0 + 1) * (y1 - y0 + 1) <= kMaxCellsPerBox;
}

void TrailCrossingIndex::Insert(std::int64_t id) {
  std::int64_t x0, y0, x1, y1;
  if (!CellRange(SegmentAt(id).box, 0.0f, x0, y0, x1, y1)) {
    unplaced_.push_back(id);
    return;
  }
  for (std::int64_t x = x0; x <= x1; ++x)
    for (std::int64_t y = y0; y <= y1; ++y) cells_[CellKey(x, y)].push_back(id);
}

bool TrailCrossingIndex::TryPair(const Segment& segment, std::int64_t otherId, std::int64_t newId, float margin) {
  if (otherId < firstId_ || otherId > newId - 2) return false;
  std::uint64_t& seen = stamps_[static_cast<std::size_t>(otherId - storeBase_)];
  if (seen == stamp_) return false;
  seen = stamp_;
  const Segment& other = SegmentAt(otherId);
  // Boxes apart by more than the margin cannot be reported as crossing.
  if (other.box.minX > segment.box.maxX + margin || segment.box.minX > other.box.maxX + margin ||
      other.box.minY > segment.box.maxY + margin || segment.box.minY > other.box.maxY + margin)
    return false;
  // The older segment first, as the pairwise scan orders each pair.
  return DoSegmentsIntersect(other.a, other.b, segment.a, segment.b);
}

void TrailCrossingIndex::Append(engine::Vec3 next) {
  Segment segment;
  segment.a = points_.back();
  segment.b = next;
  segment.box = {std::min(segment.a.x, segment.b.x), std::min(segment.a.y, segment.b.y),
                 std::max(segment.a.x, segment.b.x), std::max(segment.a.y, segment.b.y)};
  const std::int64_t id = storeBase_ + static_cast<std::int64_t>(segments_.size());
  points_.push_back(next);
  segments_.push_back(segment);
  stamps_.push_back(0);
  ++testedLastUpdate_;

  if (Finite(segment.a) && Finite(segment.b)) {
    maxLength_ = std::max(maxLength_, std::hypot(segment.b.x - segment.a.x, segment.b.y - segment.a.y));
    for (float c : {segment.a.x, segment.a.y, segment.b.x, segment.b.y})
      maxCoordinate_ = std::max(maxCoordinate_, std::abs(c));
  }

  if (!crossing_) {
    ++stamp_;
    const float margin = Margin();
    std::int64_t x0, y0, x1, y1;
    bool found = false;
    std::int64_t with = 0;
    const bool placed = Finite(segment.a) && Finite(segment.b) && std::isfinite(margin) &&
                        CellRange(segment.box, margin, x0, y0, x1, y1);
    if (placed) {
      for (std::int64_t x = x0; x <= x1 && !found; ++x)
        for (std::int64_t y = y0; y <= y1 && !found; ++y) {
          const auto cell = cells_.find(CellKey(x, y));
          if (cell == cells_.end()) continue;
          for (std::int64_t other : cell->second)
            if (TryPair(segment, other, id, margin)) {
              found = true;
              with = other;
              break;
            }
        }
      for (std::size_t i = 0; i < unplaced_.size() && !found; ++i)
        if (TryPair(segment, unplaced_[i], id, std::numeric_limits<float>::infinity())) {
          found = true;
          with = unplaced_[i];
        }
    } else {
      // Nowhere to look it up: try every older segment.
      for (std::int64_t other = firstId_; other <= id - 2 && !found; ++other)
        if (TryPair(segment, other, id, std::numeric_limits<float>::infinity())) {
          found = true;
          with = other;
        }
    }
    if (found) crossing_ = std::make_pair(with, id);
  }
  Insert(id);
}

}  // namespace Game
