#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/math.h"

namespace {

bool SameBits(engine::Quat a, engine::Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// LookRotation as first written, each step the plain glm call.
engine::Quat PlainLookRotation(engine::Vec3 forward, engine::Vec3 up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return engine::IdentityRotation();
  const engine::Vec3 f = forward / length;
  engine::Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? engine::kUp : engine::kForward, f);
  r = glm::normalize(r);
  const engine::Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

TEST(Math, LookRotationIsBitForBitThePlainComputation) {
  std::vector<engine::Vec3> forwards = {{0, 0, 0}, {0, 1, 0},  {0, -1, 0}, {0, -0.0f, 1}, {-0.0f, 0, -0.0f},
                                        {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {3, -0.0f, 4}, {1e-7f, 0, 0}};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < 50000; ++i) {
    forwards.push_back({unit(random), 0.0f, unit(random)});  // on the ground, as enemies walk
    forwards.push_back({unit(random), unit(random), unit(random)});
    forwards.push_back({unit(random) * 1e-4f, 1.0f, unit(random) * 1e-4f});  // nearly straight up
  }
  const engine::Vec3 ups[] = {engine::kUp, engine::kForward, {0.3f, 0.9f, -0.1f}};
  for (engine::Vec3 up : ups)
    for (engine::Vec3 f : forwards) {
      const engine::Quat expected = PlainLookRotation(f, up);
      const engine::Quat got = engine::LookRotation(f, up);
      ASSERT_TRUE(SameBits(got, expected)) << f.x << " " << f.y << " " << f.z;
    }
}

TEST(Math, HeadingRotationIsLookRotationForEveryForwardOnTheGround) {
  constexpr float kPi = 3.14159265358979f;
  std::vector<engine::Vec3> forwards = {
      {0, 0, 0},       {-0.0f, 0, -0.0f}, {1, 0, 0},          {-1, 0, 0},        {0, 0, 1},       {0, 0, -1},
      {-0.0f, 0, -1},  {0, 0, -0.0f},     {3, 0, 4},          {-3e4f, 0, -4e4f}, {1e-7f, 0, 0},   {9e-7f, 0, 0},
      {0, 0, 1.1e-6f}, {0, 0, -2e-6f},    {1e-5f, 0, -1e-5f}, {1e-6f, 0, -1},    {-1e-6f, 0, -1}, {1e-3f, 0, -1},
      {-1e-3f, 0, -1}, {1, 0, -1e-7f},    {-1, 0, 1e-7f},
  };
  for (int i = 0; i < 3600; ++i) {  // all round, each a tenth of a degree, unit and not
    const float a = static_cast<float>(i) * kPi / 1800.0f;
    forwards.push_back({std::sin(a), 0.0f, std::cos(a)});
    forwards.push_back({5.0f * std::sin(a), 0.0f, 5.0f * std::cos(a)});
  }
  for (float off = 1e-7f; off < 0.1f; off *= 1.7f)  // either side of a half turn
    for (float side : {-1.0f, 1.0f}) forwards.push_back({side * std::sin(off), 0.0f, -std::cos(off)});
  for (float z : {0.9f, -0.9f})  // where the smaller half angle changes how it is taken
    for (float dz : {-1e-6f, -1e-7f, 0.0f, 1e-7f, 1e-6f})
      for (float side : {-1.0f, 1.0f}) forwards.push_back({side * std::sqrt(1.0f - (z + dz) * (z + dz)), 0.0f, z + dz});
  for (float scale : {1.0f - 2e-6f, 1.0f - 5e-7f, 1.0f + 5e-7f, 1.0f + 2e-6f})  // nearly unit
    for (float a : {0.3f, 2.0f, 4.0f}) forwards.push_back({scale * std::sin(a), 0.0f, scale * std::cos(a)});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int i = 0; i < 50000; ++i) forwards.push_back(glm::normalize(engine::Vec3(unit(random), 0.0f, unit(random))));

  for (engine::Vec3 f : forwards) {
    const engine::Quat expected = engine::LookRotation(f, engine::kUp);
    const engine::Quat got = engine::HeadingRotation(f);
    // Component by component, so in the same hemisphere too: blending from
    // or towards it goes the same way round as from LookRotation's.
    for (int c = 0; c < 4; ++c) ASSERT_NEAR(got[c], expected[c], 3e-7f) << f.x << " " << f.z << " component " << c;
    // A pure turn about up: the rotated up stays exactly up.
    EXPECT_EQ(got.x, 0.0f);
    EXPECT_EQ(got.z, 0.0f);
    EXPECT_NEAR(glm::length(got), 1.0f, 3e-7f) << f.x << " " << f.z;
    // Any height is ignored.
    EXPECT_TRUE(SameBits(engine::HeadingRotation({f.x, 2.5f, f.z}), got));
  }
}

}  // namespace
