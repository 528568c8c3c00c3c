// The animator controller reader (animators/*.json). A controller it accepts
// must be one an animator can run without checking it again: every index in
// range, every number finite, every curve keyed in increasing time.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/animator_controller.h"

namespace {

bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Tests what running a controller relies on: indices within their lists, finite numbers and keys
// in order.
bool Sound(const engine::AnimatorController& c) {
  const int parameters = static_cast<int>(c.parameters().size());
  const int clips = static_cast<int>(c.clips().size());
  const int states = static_cast<int>(c.states().size());
  // An empty controller fails, as no default state could be valid.
  if (states == 0 || c.defaultState() < 0 || c.defaultState() >= states) return false;
  for (const engine::AnimationClip& clip : c.clips()) {
    // Written as a negated comparison so that NaN fails as well as 0.
    if (!(clip.length > 0.0f) || !std::isfinite(clip.length)) return false;
    for (const engine::AnimationCurve& curve : clip.curves) {
      if (curve.keys.empty()) return false;
      for (std::size_t k = 0; k < curve.keys.size(); ++k) {
        if (!std::isfinite(curve.keys[k].time) || !Finite(curve.keys[k].value)) return false;
        // Strictly increasing: two keys at the same time would leave a span of 0 between them.
        if (k > 0 && !(curve.keys[k - 1].time < curve.keys[k].time)) return false;
      }
    }
  }
  for (const engine::AnimatorState& s : c.states()) {
    // -1 passes as the one index that names no clip; speedParameter follows the same rule.
    if (s.clip < -1 || s.clip >= clips || !std::isfinite(s.speed)) return false;
    if (s.speedParameter < -1 || s.speedParameter >= parameters) return false;
  }
  for (const engine::AnimatorTransition& t : c.transitions()) {
    // A transition may leave from kAnyState but must lead to a real state.
    if (t.from < engine::AnimatorTransition::kAnyState || t.from >= states || t.to < 0 || t.to >= states) return false;
    // exitTime and offset may be negative; duration may be 0 but not less.
    if (!std::isfinite(t.exitTime) || !std::isfinite(t.offset) || !(t.duration >= 0.0f) || !std::isfinite(t.duration))
      return false;
    for (const engine::AnimatorCondition& cond : t.conditions)
      if (cond.parameter < 0 || cond.parameter >= parameters || !std::isfinite(cond.threshold)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto controller = engine::AnimatorController::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                            "fuzz.json", error);
  // Traps both ways: on an accepted controller that is not sound, and on a refusal whose error
  // does not start with the name given to Parse.
  if (controller ? !Sound(*controller) : !error.starts_with("fuzz.json")) __builtin_trap();
  return 0;
}
