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
  Vec3 Evaluate(float time, std::size_t& segment) const;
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
  float WrapTime(double stateTime, double& passes) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatedProperty, Position, Rotation, Scale);
