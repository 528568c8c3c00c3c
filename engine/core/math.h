#pragma once
// Vector, rotation and colour types shared by every layer, and the few
// rotation helpers the world's conventions need.
//
// World space: y is up, +z is a node's forward, +x its right (left-handed, so a
// camera looking along +z sees +x on its right). Content gives Euler angles in
// degrees, applied about z, then x, then y.

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/bit_cast.h"

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat IdentityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// The rotation whose forward is `forward` and whose up is as close to `up` as
// it can be. A zero forward gives the identity; a forward parallel to `up`
// picks another up so the result stays a proper rotation.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat Slerp(Quat from, Quat to, float t);

Quat FromEulerDegrees(Vec3 degrees);
Vec3 ToEulerDegrees(Quat rotation);

namespace detail {

// a when `first`, else b, without a branch: for choices that flip from one
// call to the next, where a guessed branch would often be wrong.
inline float Pick(bool first, float a, float b) {
  const std::uint32_t mask = 0u - static_cast<std::uint32_t>(first);
  return BitCast<float>((BitCast<std::uint32_t>(a) & mask) | (BitCast<std::uint32_t>(b) & ~mask));
}

}  // namespace detail

// LookRotation(forward, kUp) for a forward on the ground (its y is taken as
// 0): a turn about the up axis, in the same hemisphere as LookRotation gives
// it, worked out from the half angles instead of through a basis. A unit
// forward takes two roots and no division; one shorter than LookRotation's
// limit gives the identity.
// Inline, as it runs for every walker every frame and a rotation returned
// from a call goes through memory.
inline Quat HeadingRotation(Vec3 groundForward) {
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
    const float wSign = detail::Pick(forwards, 1.0f, x);
    const float ySign = detail::Pick(forwards, x, 1.0f);
    return Quat(std::copysign(cosHalf, wSign), 0.0f, std::copysign(sinHalf, ySign), 0.0f);
  }
  const float larger = std::sqrt((1.0f + std::abs(z)) * 0.5f);
  const float smaller = x * 0.5f / larger;
  return Quat(detail::Pick(forwards, larger, smaller), 0.0f, detail::Pick(forwards, smaller, larger), 0.0f);
}

}  // namespace engine
