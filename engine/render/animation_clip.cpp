#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return Vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
  auto before = after - 1;
  const float span = after->time - before->time;
  const float f = span > 0.0f ? (time - before->time) / span : 1.0f;
  return before->value + (after->value - before->value) * f;
}

std::size_t AnimationCurve::SegmentAt(float time) const {
  auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
  return static_cast<std::size_t>(after - keys.begin()) - 1;
}

namespace {

// Whole passes of `span` in `stateTime` (at least one), or -1 from 2^29 on.
// Below 2^29 passes, passes * span is exact (a float span has 24 significant
// bits) and so is the difference, which is the remainder once the count of
// passes is right: the one count that puts it in [0, span).
double PassesIn(double stateTime, double span) {
  double passes = std::floor(stateTime / span);
  if (passes >= 0x1p29) return -1.0;
  const double rest = stateTime - passes * span;
  if (rest < 0.0)
    passes -= 1.0;
  else if (rest >= span)
    passes += 1.0;
  return passes;
}

}  // namespace

float AnimationClip::WrapTime(double stateTime) const {
  double passes = 0.0;
  return WrapTimeAnew(stateTime, passes);
}

float AnimationClip::WrapTimeAnew(double stateTime, double& passes) const {
  if (stateTime <= 0.0) return 0.0f;
  const double span = length;
  if (!loop) return static_cast<float>(std::min(stateTime, span));
  if (stateTime < span) return static_cast<float>(stateTime);
  // std::fmod's exact remainder, without its cost (see PassesIn).
  passes = PassesIn(stateTime, span);
  if (passes < 0.0) {
    passes = 0.0;
    return static_cast<float>(std::fmod(stateTime, span));
  }
  return static_cast<float>(stateTime - passes * span);
}

}  // namespace engine
