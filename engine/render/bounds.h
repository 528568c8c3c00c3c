#pragma once
// An axis-aligned box given by its centre and half-extents.

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }

  // Grows the box so that it holds the point.
  void Encapsulate(Vec3 point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
  // Points on the faces count as inside.
  bool Contains(Vec3 point) const {
    const Vec3 lo = min(), hi = max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
           point.z <= hi.z;
  }

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
