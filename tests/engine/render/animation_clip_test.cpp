#include "engine/render/animation_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// The plain computation the clip's wrap must give bit for bit.
float PlainWrap(const AnimationClip& clip, double stateTime) {
  if (stateTime <= 0.0) return 0.0f;
  if (!clip.loop) return static_cast<float>(std::min(stateTime, static_cast<double>(clip.length)));
  return static_cast<float>(std::fmod(stateTime, static_cast<double>(clip.length)));
}

std::vector<double> TimesAround(double length) {
  std::vector<double> times = {0.0, -1.0, 1e-9, 1e9, 1e12, 1e300, length * 0x1p29, length * 0x1p29 * 3.0};
  for (double passes : {1.0, 2.0, 3.0, 7.0, 1000.0, 123457.0, 0x1p28}) {
    const double at = passes * length;
    times.insert(times.end(), {at, std::nextafter(at, 0.0), std::nextafter(at, 1e308), at + length * 0.5});
  }
  // Frame steps accumulated as the animator does, for a few minutes of play.
  double t = 0.0;
  for (int frame = 0; frame < 20000; ++frame) {
    t += static_cast<double>(1.0f / 60.0f) * (frame % 7 == 0 ? 1.3 : 1.0);
    times.push_back(t);
  }
  return times;
}

TEST(AnimationClipWrap, MatchesTheRemainderBitForBit) {
  for (float length : {1.0f, 0.1f, 1.0f / 3.0f, 0.7f, 2.5f, 1e-3f, 123.456f, 3e-7f}) {
    for (bool loop : {true, false}) {
      AnimationClip clip;
      clip.length = length;
      clip.loop = loop;
      for (double t : TimesAround(length)) {
        const float expected = PlainWrap(clip, t);
        const float got = clip.WrapTime(t);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
            << "length " << length << " loop " << loop << " time " << t;
      }
    }
  }
}

}  // namespace
}  // namespace engine
