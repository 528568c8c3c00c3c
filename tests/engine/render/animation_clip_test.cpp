/*
 * Holds two shortcuts of clip playback to the exact bits of the plain computation: wrapping a time
 * with a remembered pass count, and sampling a curve from a remembered segment. Each test walks a
 * list of awkward times and passes the same hint variable from call to call, as playback would,
 * and also starts from hints that are wrong. A hint may therefore save work but must not change a
 * result.
 */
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
  // The remainder is taken in double and narrowed last. For length 1 and the double just below 1,
  // narrowing rounds up to 1.0f, so a looping wrap can return the length itself.
  return static_cast<float>(std::fmod(stateTime, static_cast<double>(clip.length)));
}

std::vector<double> TimesAround(double length) {
  std::vector<double> times = {0.0, -1.0, 1e-9, 1e9, 1e12, 1e300, length * 0x1p29, length * 0x1p29 * 3.0};
  for (double passes : {1.0, 2.0, 3.0, 7.0, 1000.0, 123457.0, 0x1p28}) {
    const double at = passes * length;
    // One double to either side of a whole number of passes is where a rounded quotient most
    // easily lands in the wrong pass; the fourth value sits in mid-pass.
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
      // Remembered passes: carried along as play goes, and stale or absurd.
      double carried = 0.0;
      for (double t : TimesAround(length)) {
        const float expected = PlainWrap(clip, t);
        const float got = clip.WrapTime(t);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
            << "length " << length << " loop " << loop << " time " << t;
        for (double hint : {carried, 0.0, 1.0, 7.0, 0x1p28, 0x1p29, -3.0, std::nan("")}) {
          // A fresh copy for each hint, so that what one call writes back can't repair the next
          // bad hint.
          double passes = hint;
          ASSERT_EQ(std::bit_cast<std::uint32_t>(clip.WrapTime(t, passes)), std::bit_cast<std::uint32_t>(expected))
              << "length " << length << " loop " << loop << " time " << t << " passes " << hint;
        }
        // Only here does the carried hint move on, so the next time starts from the pass this one
        // ended in.
        clip.WrapTime(t, carried);
      }
    }
  }
}

bool SameBits(Vec3 a, Vec3 b) {
  // Comparing floats with == would take 0.0 and -0.0 as equal; comparing bits tells them apart.
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

AnimationCurve Curve(std::vector<AnimationKey> keys) {
  AnimationCurve curve;
  curve.keys = std::move(keys);
  return curve;
}

TEST(AnimationCurveSegment, ARememberedSegmentGivesThePlainSampleBitForBit) {
  const AnimationCurve curves[] = {
      Curve({{0.0f, Vec3(2, -1, 0.5f)}}),
      Curve({{0.0f, Vec3(1, 1, 1)}, {1.0f, Vec3(1, 1.1f, 1)}}),
      Curve({{0.0f, Vec3(0, 0, 0)}, {0.5f, Vec3(0, 0.2f, 0)}, {1.0f, Vec3(0, 0, 0)}}),
      // Keys sharing a time: a jump, as the plain search takes it.
      Curve({{0.0f, Vec3(0)}, {0.3f, Vec3(1)}, {0.3f, Vec3(5)}, {0.3f, Vec3(-2)}, {0.9f, Vec3(3)}, {2.0f, Vec3(-1)}}),
      Curve({{-1.0f, Vec3(4, 5, 6)}, {0.25f, Vec3(-0.0f)}, {0.75f, Vec3(1e-30f)}, {1.0f, Vec3(7)}}),
  };
  std::vector<float> times;
  // Forwards as play goes, wrapping, then backwards, then jumping about.
  for (int i = 0; i < 500; ++i) times.push_back(std::fmod(static_cast<float>(i) * 0.0173f, 1.1f) - 0.05f);
  for (int i = 500; i > 0; --i) times.push_back(static_cast<float>(i) * 0.0047f - 0.2f);
  for (int i = 0; i < 500; ++i) times.push_back(std::fmod(static_cast<float>(i) * 0.618034f, 2.4f) - 1.1f);
  times.insert(times.end(), {0.3f, std::nextafter(0.3f, 0.0f), std::nextafter(0.3f, 1.0f), 0.0f, -0.0f, 1.0f, 2.0f});
  for (const AnimationCurve& curve : curves) {
    // The start matters for the first time only. Segment 3 lies past the end of the curves with
    // one, two and three keys, and 1000 past the end of them all.
    for (std::size_t start : {std::size_t{0}, std::size_t{3}, std::size_t{1000}}) {
      std::size_t segment = start;
      for (float t : times) {
        const Vec3 plain = curve.Evaluate(t);
        const Vec3 found = curve.Evaluate(t, segment);
        ASSERT_TRUE(SameBits(plain, found)) << curve.keys.size() << " keys, time " << t << ", from " << start;
      }
    }
  }
}

}  // namespace
}  // namespace engine
