#pragma once
// A clip: keyed local position, rotation and scale of nodes found by path
// from the animated node, sampled with linear interpolation.
//
// Paths: "" is the animated node itself, "Body" a direct child, "Body/Head"
// a descendant. Rotation keys hold Euler angles in degrees (content's form)
// and interpolate as angles, so a key from 0 to 360 turns a full circle.
// Before its first key a curve holds the first value, after its last key
// the last value.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationKey {
  float time = 0.0f;
  Vec3 value{0.0f};
};

struct AnimationCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  // In increasing time order; never empty in a loaded clip.
  std::vector<AnimationKey> keys;

  Vec3 Evaluate(float time) const;
  // The same value, found from `segment`: the key the last call found `time`
  // after (any value will do), so a time near the last one is found at once.
  Vec3 Evaluate(float time, std::size_t& segment) const {
    if (keys.empty()) return Vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The segment the search would pick: the last key at or before `time`,
    // with the first key after it.
    if (segment + 1 >= keys.size() || !(keys[segment].time <= time && time < keys[segment + 1].time))
      segment = SegmentAt(time);
    const AnimationKey& before = keys[segment];
    const AnimationKey& after = keys[segment + 1];
    const float span = after.time - before.time;
    const float f = span > 0.0f ? (time - before.time) / span : 1.0f;
    return before.value + (after.value - before.value) * f;
  }

private:
  // The last key at or before `time`, which lies within the keys' times.
  std::size_t SegmentAt(float time) const;
};

struct AnimationClip {
  std::string name;
  // Seconds; always above 0 in a loaded clip.
  float length = 1.0f;
  // A looping clip wraps time around its length; one that does not holds
  // its last pose.
  bool loop = true;
  std::vector<AnimationCurve> curves;

  // The time within the clip that `stateTime` seconds of play reach.
  float WrapTime(double stateTime) const;
  // The same time, found from `passes`: the whole passes the last call found
  // (any value will do), so play within one pass takes no division.
  float WrapTime(double stateTime, double& passes) const {
    // Below 2^29 passes the remainder is exact (see WrapTimeAnew), and only
    // the right count puts it in [0, length).
    if (loop && passes >= 1.0 && passes < 0x1p29) {
      const double rest = stateTime - passes * length;
      if (rest >= 0.0 && rest < length) return static_cast<float>(rest);
    }
    return WrapTimeAnew(stateTime, passes);
  }

private:
  // WrapTime with the passes counted afresh (and remembered).
  float WrapTimeAnew(double stateTime, double& passes) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatedProperty, Position, Rotation, Scale);
