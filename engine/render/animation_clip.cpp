#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return Vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const AnimationKey& key) { return t < key.time; });
  auto before = after - 1;
  const float span = after->time - before->time;
  const float f = span > 0.0f ? (time - before->time) / span : 1.0f;
  return before->value + (after->value - before->value) * f;
}

float AnimationClip::WrapTime(double stateTime) const {
  if (stateTime <= 0.0) return 0.0f;
  if (!loop) return static_cast<float>(std::min(stateTime, static_cast<double>(length)));
  return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
}

}  // namespace engine
