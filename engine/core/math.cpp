#include "engine/core/math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// a when `first`, else b, without a branch: for choices that flip from one
// call to the next, where a guessed branch would often be wrong.
float Pick(bool first, float a, float b) {
  const std::uint32_t mask = 0u - static_cast<std::uint32_t>(first);
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

}  // namespace

Quat LookRotation(Vec3 forward, Vec3 up) {
  // Written for the fewest square roots and divisions (they dominate its
  // time) with the bits of the plain form: a zero over a positive length is
  // that zero, and normalising takes the same root as the length test.
  const float length = glm::length(forward);
  if (length < 1e-6f) return IdentityRotation();
  const Vec3 f(forward.x / length, forward.y == 0.0f ? forward.y : forward.y / length, forward.z / length);
  Vec3 r = glm::cross(up, f);
  float rightLength = glm::length(r);
  if (rightLength < 1e-6f) {
    // Looking straight along `up`: any right that is perpendicular will do.
    r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    rightLength = glm::length(r);
  }
  r = r * (1.0f / rightLength);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat HeadingRotation(Vec3 groundForward) {
  float x = groundForward.x;
  float z = groundForward.z;
  // Callers mostly hand in a unit direction, which needs no root here.
  const float lengthSquared = x * x + z * z;
  if (std::abs(lengthSquared - 1.0f) > 1e-6f) {
    const float length = std::sqrt(lengthSquared);
    if (length < 1e-6f) return IdentityRotation();
    x /= length;
    z /= length;
  }
  // A turn by t about up is (w, y) = (cos t/2, sin t/2), and z = cos t, so
  // the half angles are the roots of (1 + z) / 2 and (1 - z) / 2, with the
  // sign of x = sin t. Taken from z alone, they stay the same bits while a
  // walker's direction wobbles in its last digits (most walk across z), so
  // setting the same turn again changes nothing. Close to straight along z
  // the smaller root would lose its digits: it comes from x there instead.
  // Either way the hemisphere is LookRotation's: w >= 0 facing forwards
  // (z >= 0), y > 0 facing backwards; picked without a branch, since
  // walkers facing either way interleave.
  const bool forwards = z >= 0.0f;
  if (std::abs(z) < 0.9f) {
    const float cosHalf = std::sqrt((1.0f + z) * 0.5f);
    const float sinHalf = std::sqrt((1.0f - z) * 0.5f);
    const float wSign = Pick(forwards, 1.0f, x);
    const float ySign = Pick(forwards, x, 1.0f);
    return Quat(std::copysign(cosHalf, wSign), 0.0f, std::copysign(sinHalf, ySign), 0.0f);
  }
  const float larger = std::sqrt((1.0f + std::abs(z)) * 0.5f);
  const float smaller = x * 0.5f / larger;
  return Quat(Pick(forwards, larger, smaller), 0.0f, Pick(forwards, smaller, larger), 0.0f);
}

Quat Slerp(Quat from, Quat to, float t) {
  return glm::normalize(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}

Quat FromEulerDegrees(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return glm::normalize(qy * qx * qz);
}

Vec3 ToEulerDegrees(Quat q) {
  // Inverse of qy * qx * qz: read the angles off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
  }
  Vec3 degrees = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
  }
  return degrees;
}

}  // namespace engine
