/*
 * Runs a controller's states on scene nodes: it advances play time, picks transitions and writes
 * sampled curves to the nodes. Rebind turns the controller into flat lists: parameter values in
 * the controller's order, one target per distinct path, and one binding per curve, clip after
 * clip. Calls that change play pass through Ready first, which binds when needed, so the code
 * behind it may index those lists without checks. Play, BlendTo and a fired transition only change
 * current_, next_ and the fade fields; nodes move when Update ends in Pose. The lists hold indices
 * into the controller, so they are valid only while bound() is true.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// Names the parameter or state in a warning: by name when the caller gave one, otherwise by id.
std::string Label(int id, std::string_view name) {
  return name.empty() ? fmt::format("with id {}", id) : fmt::format("\"{}\"", name);
}

}  // namespace

void Animator::OnCreate() {
  RenderSystem::Of(world()).Add(*this);
  // An animator that was bound earlier, say by a Set call, keeps its values; binding again would
  // put them back to the defaults.
  if (controller_ && !bound()) Rebind();
}

void Animator::runtimeAnimatorController(const AnimatorController* controller) {
  controller_ = controller;
  // Lets Prepare warn again if the new controller is missing or has no states.
  warnedNoController_ = false;
  Rebind();
}

// Everything is cleared before the null check, so an animator without a controller holds no stale
// indices. With a controller that has no states, current_.state stays -1 and Ready keeps returning
// false.
void Animator::Rebind() {
  bound_ = controller_;
  values_.clear();
  targets_.clear();
  bindings_.clear();
  selfFound_ = false;
  transitionsIdle_ = false;
  fading_ = false;
  fadeElapsed_ = fadeDuration_ = 0.0;
  current_ = {};
  next_ = {};
  if (!controller_) return;
  // Only a Bool takes the default flag, so a trigger starts unset whatever its defaultBool says.
  for (const AnimatorParameter& p : controller_->parameters())
    values_.push_back({p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool});
  if (!controller_->states().empty()) current_ = {controller_->defaultState(), 0.0};
  for (const AnimationClip& clip : controller_->clips())
    for (const AnimationCurve& curve : clip.curves) {
      // Curves with the same path share one target, across clips too. Pose relies on this: it
      // pairs the two sides of a fade by target index.
      auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.path == curve.path; });
      if (it == targets_.end()) {
        // The object stays empty and the rest values are placeholders until Find fills them on
        // first use.
        targets_.push_back({curve.path, {}, Vec3(0.0f), IdentityRotation(), Vec3(1.0f)});
        it = targets_.end() - 1;
      }
      // The order of these pushes is what FirstBinding counts on, so both must walk the clips and
      // curves alike.
      bindings_.push_back({static_cast<std::uint32_t>(it - targets_.begin()), curve.path.empty(), 0});
    }
}

// Adds up the curve counts of the clips before this one: with clips of 3, 2 and 4 curves, clip 2
// starts at binding 5.
std::size_t Animator::FirstBinding(int clip) const {
  std::size_t first = 0;
  for (int k = 0; k < clip; ++k) first += controller_->clips()[static_cast<std::size_t>(k)].curves.size();
  return first;
}

bool Animator::Prepare() {
  if (!controller_ || controller_->states().empty()) {
    if (!warnedNoController_) {
      Log::Warning(fmt::format("Animator on \"{}\" has no controller with states", object().name()));
      warnedNoController_ = true;
    }
    return false;
  }
  // The controller can also be set through Fields, which does not rebind; the difference between
  // controller_ and bound_ shows up here.
  if (!bound()) Rebind();
  return true;
}

void Animator::SetValue(int id, std::string_view name, AnimatorParameterType type, Value value) {
  if (!Ready()) return;
  const int index = controller_->FindParameter(id);
  if (index < 0) {
    Log::Warning(fmt::format("Animator on \"{}\": no parameter {}", object().name(), Label(id, name)));
    return;
  }
  const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(index)];
  if (p.type != type) {
    Log::Warning(fmt::format("Animator on \"{}\": parameter \"{}\" is a {}, not a {}", object().name(), p.name,
                             EnumName(p.type), EnumName(type)));
    return;
  }
  values_[static_cast<std::size_t>(index)] = value;
  // A condition may hold now that did not before, so the next Update must look at the transitions
  // again.
  transitionsIdle_ = false;
}

// Being const, this cannot bind. Until a bind has happened it answers with the defaults that
// Rebind would store.
Animator::Value Animator::GetValue(int id, AnimatorParameterType type) const {
  if (!controller_) return {};
  const int index = controller_->FindParameter(id);
  if (index < 0) return {};
  const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(index)];
  if (p.type != type) return {};
  if (bound()) return values_[static_cast<std::size_t>(index)];
  return {p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool};
}

// The id counts only when the name is empty, which is why the overloads taking a name pass 0. It
// reads controller_ unchecked, so call it after Ready.
int Animator::StateFor(int id, std::string_view name, std::string_view action) {
  const int state = name.empty() ? controller_->FindState(id) : controller_->FindState(name);
  if (state < 0)
    Log::Warning(fmt::format("Animator.{} on \"{}\": no state {} in controller \"{}\"", action, object().name(),
                             Label(id, name), controller_->name()));
  return state;
}

void Animator::Play(std::string_view stateName, int, float normalizedTime) {
  if (!Ready()) return;
  if (const int state = StateFor(0, stateName, "Play"); state >= 0) PlayIndex(state, normalizedTime);
}

void Animator::Play(int stateId, int, float normalizedTime) {
  if (!Ready()) return;
  if (const int state = StateFor(stateId, {}, "Play"); state >= 0) PlayIndex(state, normalizedTime);
}

void Animator::PlayIndex(int state, float normalizedTime) {
  fading_ = false;
  transitionsIdle_ = false;
  // kKeepTime is minus infinity, so an exact comparison is enough. A fade has already been dropped
  // above: the state faded from plays on if it is the one asked for, while the one faded to would
  // start again from 0.
  if (normalizedTime == kKeepTime) {
    if (state != current_.state) current_ = {state, 0.0};
    return;
  }
  // Normalised time becomes seconds: 0.5 in a state of 2 seconds starts at 1.0.
  current_ = {state, static_cast<double>(normalizedTime) * StateLength(state)};
}

void Animator::BlendTo(std::string_view stateName, float seconds, int, float normalizedTimeOffset) {
  if (!Ready()) return;
  if (const int state = StateFor(0, stateName, "BlendTo"); state >= 0) FadeTo(state, seconds, normalizedTimeOffset);
}

void Animator::BlendTo(int stateId, float seconds, int, float normalizedTimeOffset) {
  if (!Ready()) return;
  if (const int state = StateFor(stateId, {}, "BlendTo"); state >= 0) FadeTo(state, seconds, normalizedTimeOffset);
}

void Animator::FadeTo(int state, float seconds, float normalizedOffset) {
  // A fade has a single source pose, so a running one is cut short and its heavier side becomes
  // the source. At 0.3 of 0.5 seconds, 0.6 >= 0.5 picks the next state; at 0.2, 0.4 keeps the
  // current one.
  if (fading_ && fadeElapsed_ * 2.0 >= fadeDuration_) current_ = next_;
  fading_ = false;
  transitionsIdle_ = false;
  const Playing target{state, static_cast<double>(normalizedOffset) * StateLength(state)};
  // Written as a negation so that NaN switches at once too. It also means fadeDuration_ is above 0
  // whenever fading_ is set, which the division in GetAnimatorTransitionInfo needs.
  if (!(seconds > 0.0f)) {
    current_ = target;
    return;
  }
  next_ = target;
  fading_ = true;
  fadeElapsed_ = 0.0;
  fadeDuration_ = seconds;
}

// The parameter's float scales the state's own speed: 2.0 with a parameter at 0.5 plays at 1.0. It
// reads values_, so the animator must be bound.
float Animator::StateSpeed(int state) const {
  const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state)];
  const float multiplier = s.speedParameter >= 0 ? values_[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
  return s.speed * multiplier;
}

float Animator::NormalizedTime(const Playing& playing) const {
  return static_cast<float>(playing.time / StateLength(playing.state));
}

bool Animator::ConditionHolds(const AnimatorCondition& condition) const {
  const Value& v = values_[static_cast<std::size_t>(condition.parameter)];
  // Bools and triggers are settled before the numeric part, which treats a value that is not an
  // Int as a float.
  if (condition.mode == AnimatorConditionMode::If) return v.b;
  if (condition.mode == AnimatorConditionMode::IfNot) return !v.b;
  const bool isInt =
      controller_->parameters()[static_cast<std::size_t>(condition.parameter)].type == AnimatorParameterType::Int;
  const float number = isInt ? static_cast<float>(v.i) : v.f;
  switch (condition.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return number > condition.threshold;
    case AnimatorConditionMode::Less: return number < condition.threshold;
    case AnimatorConditionMode::Equals: return number == condition.threshold;
    case AnimatorConditionMode::NotEqual: return number != condition.threshold;
  }
  return false;
}

bool Animator::MayFire(const AnimatorTransition& transition) const {
  if (transition.from == AnimatorTransition::kAnyState) {
    // Without this an any-state transition whose conditions stay true would restart its own target
    // again and again.
    if (!transition.canTransitionToSelf && transition.to == current_.state) return false;
  } else if (transition.from != current_.state) {
    return false;
  }
  if (transition.hasExitTime) {
    const int clip = controller_->states()[static_cast<std::size_t>(current_.state)].clip;
    const bool loops = clip >= 0 && controller_->clips()[static_cast<std::size_t>(clip)].loop;
    float progress = NormalizedTime(current_);
    // On a looping clip an exit time below 1 is tested within each pass: progress 2.25 becomes
    // 0.25 and misses an exit time of 0.9, while 2.95 becomes 0.95 and meets it. From 1 up, the
    // total is compared, so 1.5 waits for one and a half passes.
    if (loops && transition.exitTime < 1.0f) progress -= std::floor(progress);
    if (progress < transition.exitTime) return false;
  }
  // A transition with no conditions passes here, so its exit time alone decides, or it fires at
  // the first look.
  for (const AnimatorCondition& c : transition.conditions)
    if (!ConditionHolds(c)) return false;
  return true;
}

void Animator::TakeTransition(const AnimatorTransition& transition) {
  // Triggers are cleared only for the transition taken; those read by transitions that did not
  // fire stay set for a later frame.
  for (const AnimatorCondition& c : transition.conditions)
    if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      values_[static_cast<std::size_t>(c.parameter)].b = false;
  // A duration that is not fixed is a fraction of the state being left: 0.25 of a 2 second state
  // fades for 0.5 seconds. It has to be worked out before FadeTo, which may replace current_.
  const float seconds =
      transition.fixedDuration ? transition.duration : transition.duration * StateLength(current_.state);
  FadeTo(transition.to, seconds, transition.offset);
}

void Animator::Update(float frameTime) {
  if (!Ready()) return;
  const double step = static_cast<double>(frameTime) * speed;
  current_.time += step * StateSpeed(current_.state);
  if (fading_) {
    next_.time += step * StateSpeed(next_.state);
    // The fade runs on the animator's speed alone; the speeds of the two states do not stretch it.
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeDuration_) {
      // The next state keeps the time it gathered during the fade, so its motion does not jump.
      // Transitions are then looked at in this same frame, as the new state's own.
      current_ = next_;
      fading_ = false;
      transitionsIdle_ = false;
    }
  }
  if (!fading_ && !transitionsIdle_) {
    const auto& transitions = controller_->transitions();
    const AnimatorTransition* chosen = nullptr;
    // Whether a transition this state may take waits on the time.
    bool timed = false;
    auto mayFire = [&](const AnimatorTransition& t) {
      const bool candidate = t.from == AnimatorTransition::kAnyState || t.from == current_.state;
      // Noted before MayFire decides, so a transition still waiting for its exit time counts
      // although it does not fire.
      timed = timed || (candidate && t.hasExitTime);
      return MayFire(t);
    };
    for (const AnimatorTransition& t : transitions)
      if (t.from == AnimatorTransition::kAnyState && mayFire(t)) {
        chosen = &t;
        break;
      }
    if (!chosen)
      for (const AnimatorTransition& t : transitions)
        if (t.from != AnimatorTransition::kAnyState && mayFire(t)) {
          chosen = &t;
          break;
        }
    if (chosen)
      TakeTransition(*chosen);
    else
      transitionsIdle_ = !timed;
  }
  // Posing comes last, so a switch made above shows in this frame. A fade that has just begun has
  // weight 0 and still shows the state being left.
  Pose();
}

Animator::Target* Animator::Find(Target& target) {
  SceneObject* found = nullptr;
  if (target.path.empty()) {
    found = &object();
    selfFound_ = true;
  } else if (SceneNode* n = node().Find(target.path)) {
    found = &n->object();
  }
  // Nothing is stored for a missing node, so Resolve searches again at the next pose and picks up
  // a child added later.
  if (!found) return nullptr;
  target.object = found;
  // Callers resolve a target before writing to its node, so these are the values from before this
  // binding's first pose.
  target.restPosition = found->node().localPosition();
  target.restRotation = found->node().localRotation();
  target.restScale = found->node().localScale();
  return &target;
}

void Animator::PoseOne(Playing& playing) {
  const int clipIndex = controller_->states()[static_cast<std::size_t>(playing.state)].clip;
  // A state without a clip plays no curves and leaves the nodes as they are.
  if (clipIndex < 0) return;
  const AnimationClip& clip = controller_->clips()[static_cast<std::size_t>(clipIndex)];
  // The pass count is kept in `playing`, and the curve segment below in its binding, so the next
  // frame starts its lookups from there.
  const float t = clip.WrapTime(playing.time, playing.passes);
  Binding* bindings = bindings_.data() + FirstBinding(clipIndex);
  for (std::size_t c = 0; c < clip.curves.size(); ++c) {
    Binding& binding = bindings[c];
    SceneNode* n = nullptr;
    if (binding.self) {
      // The animator's own object lives as long as it does: once found (its
      // rest values taken), it needs no handle read.
      if (!selfFound_) Find(targets_[binding.target]);
      n = &node();
    } else if (Target* target = Resolve(targets_[binding.target])) {
      n = &target->object->node();
    } else {
      continue;
    }
    const AnimationCurve& curve = clip.curves[c];
    const Vec3 value = curve.Evaluate(t, binding.segment);
    switch (curve.property) {
      case AnimatedProperty::Position: n->localPosition(value); break;
      case AnimatedProperty::Scale: n->localScale(value); break;
      case AnimatedProperty::Rotation: n->localRotation(FromEulerDegrees(value)); break;
    }
  }
}

void Animator::Pose() {
  if (!fading_) {
    // One state: each keyed value is the curve's, written straight to its
    // node (of two curves keying the same value, the later wins, as below).
    PoseOne(current_);
    return;
  }
  auto sample = [&](Playing& playing, std::vector<Sampled>& out) {
    // Resets the keyed flags left from the last frame while reusing the vector's storage.
    out.assign(targets_.size(), Sampled{});
    const int clipIndex = controller_->states()[static_cast<std::size_t>(playing.state)].clip;
    if (clipIndex < 0) return;
    const AnimationClip& clip = controller_->clips()[static_cast<std::size_t>(clipIndex)];
    const float t = clip.WrapTime(playing.time, playing.passes);
    const Binding* bindings = bindings_.data() + FirstBinding(clipIndex);
    for (std::size_t c = 0; c < clip.curves.size(); ++c) {
      Sampled& s = out[bindings[c].target];
      // The property's enum value is the index into keyed and value, so a new property needs
      // larger arrays in Sampled and a place in the test and blends below.
      const auto p = static_cast<std::size_t>(clip.curves[c].property);
      s.keyed[p] = true;
      s.value[p] = clip.curves[c].Evaluate(t);
    }
  };
  // A cross-fade: each keyed value blended from the current state's to the next one's.
  std::vector<Sampled>& from = sampledFrom_;
  std::vector<Sampled>& to = sampledTo_;
  sample(current_, from);
  sample(next_, to);
  // The next state's weight: 0.1 seconds into a fade of 0.4 gives 0.25. The clamp keeps it within
  // 0 and 1.
  const float w = fadeDuration_ > 0.0 ? static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0)) : 0.0f;

  for (std::size_t k = 0; k < targets_.size(); ++k) {
    const Sampled& a = from[k];
    const Sampled& b = to[k];
    const bool any = a.keyed[0] || a.keyed[1] || a.keyed[2] || b.keyed[0] || b.keyed[1] || b.keyed[2];
    // Skips the node lookup for targets that belong only to clips not playing now.
    if (!any) continue;
    Target* target = Resolve(targets_[k]);
    if (!target) continue;
    SceneNode& n = target->object->node();
    constexpr auto kPosition = static_cast<std::size_t>(AnimatedProperty::Position);
    constexpr auto kRotation = static_cast<std::size_t>(AnimatedProperty::Rotation);
    constexpr auto kScale = static_cast<std::size_t>(AnimatedProperty::Scale);
    auto keyedIn = [&](std::size_t p) { return a.keyed[p] || b.keyed[p]; };
    if (keyedIn(kPosition)) {
      // The side that does not key the value stands in with the rest value: from a keyed x of 0 to
      // a rest x of 2, weight 0.25 gives 0.5.
      const Vec3 va = a.keyed[kPosition] ? a.value[kPosition] : target->restPosition;
      const Vec3 vb = b.keyed[kPosition] ? b.value[kPosition] : target->restPosition;
      n.localPosition(va + (vb - va) * w);
    }
    if (keyedIn(kScale)) {
      const Vec3 va = a.keyed[kScale] ? a.value[kScale] : target->restScale;
      const Vec3 vb = b.keyed[kScale] ? b.value[kScale] : target->restScale;
      n.localScale(va + (vb - va) * w);
    }
    if (keyedIn(kRotation)) {
      // Angles become quaternions before the blend, so the fade turns between the two
      // orientations, unlike keys within one curve, which blend as angles.
      const Quat qa = a.keyed[kRotation] ? FromEulerDegrees(a.value[kRotation]) : target->restRotation;
      const Quat qb = b.keyed[kRotation] ? FromEulerDegrees(b.value[kRotation]) : target->restRotation;
      n.localRotation(Slerp(qa, qb, w));
    }
  }
}

AnimatorStateInfo Animator::InfoFor(const Playing& playing) const {
  if (!controller_ || playing.state < 0) return {};
  const AnimatorState& s = controller_->states()[static_cast<std::size_t>(playing.state)];
  AnimatorStateInfo info;
  info.shortNameHash = info.nameHash = s.nameHash;
  info.length = StateLength(playing.state);
  info.normalizedTime = NormalizedTime(playing);
  // StateSpeed reads values_, which is not filled for this controller until it is bound; until
  // then the state's own speed is reported.
  info.speed = bound() ? StateSpeed(playing.state) : s.speed;
  info.loop = s.clip >= 0 && controller_->clips()[static_cast<std::size_t>(s.clip)].loop;
  return info;
}

AnimatorStateInfo Animator::currentState(int) const {
  if (!controller_ || controller_->states().empty()) return {};
  // Before binding, this reports what Rebind would set up: the default state at time 0.
  if (!bound()) return InfoFor({controller_->defaultState(), 0.0});
  return InfoFor(current_);
}

AnimatorStateInfo Animator::nextState(int) const {
  if (!bound() || !fading_) return {};
  return InfoFor(next_);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int) const {
  // Outside a fade next_ and fadeElapsed_ may still hold the last fade's values, so fading_
  // decides whether they mean anything.
  if (!bound() || !fading_) return {};
  return {static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0)), static_cast<float>(fadeDuration_)};
}

}  // namespace engine
