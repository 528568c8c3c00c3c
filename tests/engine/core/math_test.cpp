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
  std::vector<engine::Vec3> forwards = {{0, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, -0.0f, 1}, {-0.0f, 0, -0.0f},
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

}  // namespace
