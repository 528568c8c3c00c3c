#pragma once
// The closed-circle test made incremental: whether any two non-adjacent
// segments of a polyline cross (on x and y), with exactly the answer of the
// plain pairwise scan (CirclePatternDetector::CheckTrailIntersection), but
// testing each frame only the segments that are new since the last frame,
// against a grid of the older ones.
//
// Between two calls a trail normally loses points at its old end (they
// expire) and gains points at its new end. Update() recognises that and
// keeps what it knows; any other change (the trail erased, a point moved)
// starts it afresh from the whole list. Pairs among the older segments were
// already found not to cross, so only pairs with a new segment are tried.
//
// The grid is only a filter: every pair it does not rule out is decided by
// DoSegmentsIntersect itself. Bounding boxes are compared with a margin that
// covers the rounding of that test, so a pair the pairwise scan would report
// is never filtered out. Segments the grid cannot place (non-finite or very
// far points, or boxes spanning many cells) are kept on a list that every new
// segment is tried against.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace Game {

class TrailCrossingIndex {
public:
  // `cellSize`: world units; a few times the usual segment length works best.
  explicit TrailCrossingIndex(float cellSize = 0.1f);

  float cellSize() const { return cellSize_; }
  void cellSize(float size);

  // True when the polyline `points` has two non-adjacent segments that cross.
  bool Update(const std::vector<engine::Vec3>& points);
  // Forget everything; the next Update starts afresh.
  void Reset();

  // How many segments the last Update tested (for benchmarks and tests).
  std::size_t segmentsTestedLastUpdate() const { return testedLastUpdate_; }

private:
  struct Box {
    float minX, minY, maxX, maxY;
  };
  struct Segment {
    engine::Vec3 a, b;
    Box box;
  };

  bool Rebuild(const std::vector<engine::Vec3>& points);
  // Drops `count` points from the old end, and the segments they start.
  void Expire(std::size_t count);
  // Adds the segment from points_.back() to `next`, tried against the older
  // ones unless a crossing is known already.
  void Append(engine::Vec3 next);
  bool TryPair(const Segment& segment, std::int64_t otherId, std::int64_t newId, float margin);
  void Insert(std::int64_t id);
  bool CellRange(const Box& box, float margin, std::int64_t& x0, std::int64_t& y0, std::int64_t& x1,
                 std::int64_t& y1) const;
  float Margin() const;
  void Compact();
  const Segment& SegmentAt(std::int64_t id) const { return segments_[static_cast<std::size_t>(id - storeBase_)]; }

  float cellSize_;
  // The points the index describes, oldest first; segment k joins points k and k + 1.
  std::vector<engine::Vec3> points_;
  // Segment ids grow without end; firstId_ is the oldest still on the trail
  // and storeBase_ the id of segments_[0] (expired ones wait for compaction).
  std::int64_t firstId_ = 0;
  std::int64_t storeBase_ = 0;
  std::vector<Segment> segments_;
  std::vector<std::uint64_t> stamps_;
  std::uint64_t stamp_ = 0;
  std::unordered_map<std::uint64_t, std::vector<std::int64_t>> cells_;
  std::vector<std::int64_t> unplaced_;
  // The first crossing found (older id, newer id); pairs after it are not
  // tried until it expires, and then everything is tried afresh.
  std::optional<std::pair<std::int64_t, std::int64_t>> crossing_;
  bool needsRebuild_ = false;
  // Largest segment length and coordinate seen since the last rebuild, for the margin.
  float maxLength_ = 0.0f;
  float maxCoordinate_ = 0.0f;
  std::size_t testedLastUpdate_ = 0;
};

}  // namespace Game
