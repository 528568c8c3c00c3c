#pragma once
// Whether two segments cross, on x and y only (z is ignored): the one test
// both the pairwise scan and the incremental index decide every pair with.

#include "engine/core/math.h"

namespace Game {

// Segments p1-p2 and p3-p4. Nearly parallel ones (|cross| < 0.0001),
// collinear overlaps included, never cross; touching at an end counts.
// Compiled once, out of line, so every caller gets the very same rounding.
bool DoSegmentsIntersect(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4);

}  // namespace Game
