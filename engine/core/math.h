#pragma once
// Vector, rotation and colour types shared by every layer, and the few
// rotation helpers the world's conventions need.
//
// World space: y is up, +z is a node's forward, +x its right (left-handed, so a
// camera looking along +z sees +x on its right). Content gives Euler angles in
// degrees, applied about z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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

// LookRotation(forward, kUp) for a forward on the ground (its y is taken as
// 0): a turn about the up axis, in the same hemisphere as LookRotation gives
// it, worked out from the half angles instead of through a basis. A unit
// forward takes two roots and no division; one shorter than LookRotation's
// limit gives the identity.
Quat HeadingRotation(Vec3 groundForward);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat Slerp(Quat from, Quat to, float t);

Quat FromEulerDegrees(Vec3 degrees);
Vec3 ToEulerDegrees(Quat rotation);

}  // namespace engine
