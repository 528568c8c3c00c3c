#pragma once
// Plays an AnimatorController on its node and the nodes below it.
//
// Each frame, at the render system's advance stage (render_system.h), in
// scaled game time times `speed`:
//   1. the current state (and, during a cross-fade, the next one) moves on
//      by the frame time times the state's speed (times its speed parameter);
//   2. a cross-fade whose duration has passed ends: the next state becomes
//      the current one;
//   3. when no cross-fade runs, the first transition that may fire does:
//      any-state transitions first, then the current state's, each in file
//      order. A transition may fire when all its conditions hold and, with
//      an exit time, when the state's normalised time has reached exitTime
//      (on a looping state with exitTime below 1: its fractional part
//      has). Firing consumes the triggers its conditions read. A duration of
//      0 switches at once; otherwise a cross-fade begins;
//   4. every node a playing clip keys is posed. During a cross-fade each
//      keyed value is blended from the current state's value to the next
//      state's by the fade's progress (linear for position and scale,
//      spherical for rotation); a value only one of the two states keys is
//      blended with the node's rest value, the one it had when the animator
//      first found it. Values no playing clip keys are left alone, so code
//      may move them freely.
// Play, BlendTo and parameter changes take effect at the next advance.
// There is one layer; layer arguments are accepted and ignored.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/animator_controller.h"
#include "engine/render/animator_hash.h"

namespace engine {

struct AnimatorStateInfo {
  // AnimatorNameHash of the state's name; 0 when nothing plays.
  int shortNameHash = 0;
  int nameHash = 0;
  // Passes through the state so far: 0.5 halfway through the first, 2.25 a
  // quarter into the third. It keeps growing on a state that does not loop.
  float normalizedTime = 0.0f;
  // Seconds of one pass at speed 1.
  float length = 0.0f;
  float speed = 1.0f;
  bool loop = false;

  bool IsName(std::string_view name) const { return shortNameHash != 0 && AnimatorNameHash(name) == shortNameHash; }
};

struct AnimatorTransitionInfo {
  // The fade's progress, 0 to 1: the next state's weight.
  float normalizedTime = 0.0f;
  // Seconds the fade lasts.
  float duration = 0.0f;
};

class Animator : public Component {
  // A parameter's value; only the member of its type is read.
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };

public:
  // The id a state or parameter name has (animator_hash.h).
  static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  float speed = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("controller", controller_);
    v("speed", speed);
  }

  const AnimatorController* runtimeAnimatorController() const { return controller_; }
  // Rebinds: parameters back to their defaults, the default state from its start.
  void runtimeAnimatorController(const AnimatorController* controller);
  // Parameters to their defaults, no trigger set, the default state from its
  // start, and the keyed nodes looked up again (their rest values taken anew).
  void Rebind();

  // An unknown name or id, or one of another type, logs a warning and does nothing.
  // Fire sets a trigger, which the first transition that takes it consumes.
  void Fire(std::string_view name) {
    SetValue(StringToHash(name), name, AnimatorParameterType::Trigger, {0.0f, 0, true});
  }
  void Fire(int id) { SetValue(id, {}, AnimatorParameterType::Trigger, {0.0f, 0, true}); }
  void ResetTrigger(std::string_view name) { SetValue(StringToHash(name), name, AnimatorParameterType::Trigger, {}); }
  void ResetTrigger(int id) { SetValue(id, {}, AnimatorParameterType::Trigger, {}); }
  // The value's type chooses the parameter's: a bool, a float or an int.
  void Set(std::string_view name, bool value) {
    SetValue(StringToHash(name), name, AnimatorParameterType::Bool, {0.0f, 0, value});
  }
  void Set(int id, bool value) { SetValue(id, {}, AnimatorParameterType::Bool, {0.0f, 0, value}); }
  void Set(std::string_view name, float value) {
    SetValue(StringToHash(name), name, AnimatorParameterType::Float, {value, 0, false});
  }
  void Set(int id, float value) { SetValue(id, {}, AnimatorParameterType::Float, {value, 0, false}); }
  void Set(std::string_view name, int value) {
    SetValue(StringToHash(name), name, AnimatorParameterType::Int, {0.0f, value, false});
  }
  void Set(int id, int value) { SetValue(id, {}, AnimatorParameterType::Int, {0.0f, value, false}); }
  // A double would otherwise choose between float and int ambiguously.
  void Set(std::string_view name, double value) = delete;
  void Set(int id, double value) = delete;
  // An unknown name or id, or one of another type, reads false or 0.
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const { return GetValue(id, AnimatorParameterType::Bool).b; }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const { return GetValue(id, AnimatorParameterType::Float).f; }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const { return GetValue(id, AnimatorParameterType::Int).i; }
  // Whether a trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const {
    return GetValue(StringToHash(name), AnimatorParameterType::Trigger).b;
  }
  bool HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

  // Jumps to the state, ending any cross-fade. With kKeepTime a state that
  // is already current keeps playing and another starts from 0; otherwise
  // it starts at that normalised time. Unknown states log a warning.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateId, int layer = -1, float normalizedTime = kKeepTime);
  // Fades from the current state to the named one over `seconds`; the new
  // state starts at normalizedTimeOffset. Fading to the current state
  // restarts it under the fade. During a fade, the state with the larger
  // weight becomes the one faded from. Unknown states log a warning.
  void BlendTo(std::string_view stateName, float seconds, int layer = -1, float normalizedTimeOffset = 0.0f);
  void BlendTo(int stateId, float seconds, int layer = -1, float normalizedTimeOffset = 0.0f);

  AnimatorStateInfo currentState(int layer = 0) const;
  // The state being faded to; all zero when no fade runs.
  AnimatorStateInfo nextState(int layer = 0) const;
  bool IsInTransition(int layer = 0) const { return (void)layer, fading_; }
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer = 0) const;

  // One frame of play (see the top of this file). The render system calls it.
  void Update(float frameTime);

  void OnCreate() override;

private:
  struct Playing {
    int state = -1;
    double time = 0.0;  // seconds into the state
    // Whole passes through the clip that posing last found (a hint).
    double passes = 0.0;
  };
  struct Target {
    std::string path;
    Ref<SceneObject> object;
    Vec3 restPosition{0.0f};
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 restScale{1.0f};
  };

  void SetValue(int id, std::string_view name, AnimatorParameterType type, Value value);
  Value GetValue(int id, AnimatorParameterType type) const;
  // The state index for a request, or -1 with a warning naming `action`.
  int StateFor(int id, std::string_view name, std::string_view action);
  void PlayIndex(int state, float normalizedTime);
  void FadeTo(int state, float seconds, float normalizedOffset);
  float StateSpeed(int state) const;
  float StateLength(int state) const { return controller_->StateLength(state); }
  float NormalizedTime(const Playing& playing) const;
  bool MayFire(const AnimatorTransition& transition) const;
  bool ConditionHolds(const AnimatorCondition& condition) const;
  void TakeTransition(const AnimatorTransition& transition);
  AnimatorStateInfo InfoFor(const Playing& playing) const;
  // The target with its object found (on first use), or nullptr.
  Target* Resolve(Target& target) { return target.object ? &target : Find(target); }
  Target* Find(Target& target);
  // Where the clip's bindings begin in bindings_.
  std::size_t FirstBinding(int clip) const;
  void Pose();
  // Pose() with no cross-fade running.
  void PoseOne(Playing& playing);
  // False (with a warning, once) without a controller; binds a new one.
  bool Ready() { return bound() && !controller_->states().empty() ? true : Prepare(); }
  // Ready() for an animator not bound to a controller with states.
  bool Prepare();
  bool bound() const { return controller_ && bound_ == controller_; }

  // Each clip's curves, clip after clip: the target each one poses and where
  // its last sample was found. One list, so posing reads one block.
  struct Binding {
    std::uint32_t target = 0;  // index into targets_
    bool self = false;         // the target is this animator's own object
    std::size_t segment = 0;
  };
  // What one playing state says about each target: which properties it keys
  // and their values. Kept between frames so posing allocates nothing.
  struct Sampled {
    bool keyed[3] = {false, false, false};
    Vec3 value[3] = {Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)};
  };

  // What every frame reads comes first, close together.
  const AnimatorController* controller_ = nullptr;
  const AnimatorController* bound_ = nullptr;
  Playing current_;
  bool fading_ = false;
  // The own object's target has been found (its rest values taken).
  bool selfFound_ = false;
  // No transition of the current state can fire until a parameter or the
  // state changes: the last look found none, and none of them waits on the
  // time. A walker's death trigger is then not looked at every frame.
  bool transitionsIdle_ = false;
  std::vector<Binding> bindings_;
  std::vector<Value> values_;
  Playing next_;
  double fadeElapsed_ = 0.0;
  double fadeDuration_ = 0.0;
  std::vector<Target> targets_;
  std::vector<Sampled> sampledFrom_, sampledTo_;
  bool warnedNoController_ = false;
};

}  // namespace engine
