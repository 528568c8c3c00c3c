#pragma once
// An animation controller: parameters, states that play clips, transitions
// between states with conditions on the parameters, and a default state.
// Loaded from JSON and read-only afterwards; many animators share one.
//
// JSON form (every member not marked optional is required; unknown members
// are refused):
//   {
//     "parameters": [                              optional
//       {"name": "Dead", "type": "trigger"},
//       {"name": "move", "type": "bool", "default": false},         default optional
//       {"name": "JumpSpeedMultiplier", "type": "float", "default": 1},
//       {"name": "count", "type": "int", "default": 0}
//     ],
//     "clips": [                                   optional
//       {"name": "Walk", "length": 1, "loop": true,                 length, loop optional
//        "curves": [{"path": "Body", "property": "position",        property: position,
//                    "keys": [{"time": 0, "value": [0, 0, 0]},      rotation (Euler degrees)
//                             {"time": 1, "value": [0, 1, 0]}]}]}   or scale
//     ],
//     "states": [
//       {"name": "Walk", "clip": "Walk", "speed": 1,                clip, speed optional
//        "speedParameter": "JumpSpeedMultiplier"}                   optional
//     ],
//     "defaultState": "Walk",                      optional: the first state
//     "transitions": [                             optional
//       {"from": "Walk", "to": "Dead",             "from" or "anyState": true
//        "conditions": [{"parameter": "Dead", "mode": "if"}],       optional
//        "hasExitTime": false, "exitTime": 1,      optional (false, 1)
//        "duration": 0.25, "fixedDuration": false, optional (0.25, false)
//        "offset": 0,                              optional: normalised start time of "to"
//        "canTransitionToSelf": true}              optional, any-state only (true)
//     ]
//   }
// A clip's length defaults to its last key's time (1 second when that is
// 0); "loop" defaults to true. A state without a clip poses nothing and
// lasts 1 second. Condition modes: "if" and "ifNot" for triggers and bools;
// "greater" and "less" (with "threshold") for floats and ints; "equals" and
// "notEqual" for ints. A transition needs a condition or an exit time.
// "duration" is a fraction of the source state's length, or seconds with
// "fixedDuration".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/render/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into parameters()
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  int clip = -1;  // index into clips(), -1 for none
  float speed = 1.0f;
  int speedParameter = -1;  // a float parameter multiplying the speed, -1 for none
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // index into states()
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.25f;
  bool fixedDuration = false;
  float offset = 0.0f;
  bool canTransitionToSelf = true;
};

class AnimatorController {
public:
  // On failure returns nullopt with `error` naming the file, the JSON
  // pointer and what was wrong.
  static std::optional<AnimatorController> Parse(std::string_view json, std::string_view fileLabel, std::string& error);
  static std::optional<AnimatorController> Load(const std::filesystem::path& path, std::string& error);

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }

  // -1 when there is none.
  int FindState(int nameHash) const;
  int FindState(std::string_view name) const;
  int FindParameter(int nameHash) const;
  int FindParameter(std::string_view name) const;
  // Seconds one pass through the state takes at speed 1.
  float StateLength(int state) const;

private:
  friend class AnimatorControllerReader;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAME_TABLE(engine::AnimatorParameterType, {Float, "float"}, {Int, "int"}, {Bool, "bool"},
                       {Trigger, "trigger"});
