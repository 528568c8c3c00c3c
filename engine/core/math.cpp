#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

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

Quat Slerp(Quat from, Quat to, float t) { return glm::normalize(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f))); }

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
