/*
 * Solves p1 + t * d1 = p3 + u * d2 by cross products and accepts the pair when t and u both lie in
 * 0 to 1.
 */
#include "game/gestures/SegmentCrossing.h"

#include <cmath>

namespace Game {

bool DoSegmentsIntersect(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4) {
  const float d1x = p2.x - p1.x, d1y = p2.y - p1.y;
  const float d2x = p4.x - p3.x, d2y = p4.y - p3.y;
  const float ex = p3.x - p1.x, ey = p3.y - p1.y;
  const float den = d1x * d2y - d1y * d2x;
  if (std::abs(den) < 0.0001f) return false;
  const float t = (ex * d2y - ey * d2x) / den;
  // Written as a negated range test so that a NaN t, from non-finite points, is rejected too.
  if (!(t >= 0.0f && t <= 1.0f)) return false;
  const float u = (ex * d1y - ey * d1x) / den;
  return u >= 0.0f && u <= 1.0f;
}

}  // namespace Game
