/*
 * Turns a JSON document into an AnimatorController and answers lookups on the result. Parse and
 * Load each obtain a checked JSON tree and hand it to ReadController, which runs
 * AnimatorControllerReader over it. The reader fills the controller section by section and
 * replaces names with vector indices, so parameters and clips must be read before the states that
 * name them, and states before the transitions. The first fault throws a Failure, which
 * ReadController turns into error text and an empty optional, so a half-built controller never
 * reaches the caller. The Find methods serve both the reader, while the vectors are still filling,
 * and later users of the finished controller.
 */
#include "engine/render/animator_controller.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/json/checked_json.h"
#include "engine/json/json_value_text.h"
#include "engine/render/animator_hash.h"
#include "engine/render/json_errors.h"

namespace engine {

using json_errors::Failure;
using nlohmann::json;

// "\"float\", \"int\", \"bool\" or \"trigger\"", from the one list of names.
std::string ParameterTypeChoices() {
  std::string out;
  const auto members = EnumMembers<AnimatorParameterType>();
  for (std::size_t i = 0; i < members.size(); ++i) {
    // The last name is joined with " or " and the earlier ones with ", ". With four names, i = 1
    // and 2 get a comma and i = 3 gets " or ".
    if (i > 0) out += i + 1 == members.size() ? " or " : ", ";
    out += fmt::format("\"{}\"", members[i].name);
  }
  return out;
}

// Walks the document, failing at the first fault with its pointer.
class AnimatorControllerReader {
public:
  explicit AnimatorControllerReader(std::string file) : file_(std::move(file)) {}

  // Each element is appended only after its Read method returns, so the `out` passed in holds just
  // the earlier elements. The duplicate checks rely on this: an element never meets itself.
  AnimatorController Read(const json& root) {
    AnimatorController out;
    const std::string top;
    CheckKeys(root, top, {"parameters", "clips", "states", "defaultState", "transitions"});
    const json& parameters = OptionalArray(root, "parameters", top);
    for (std::size_t i = 0; i < parameters.size(); ++i)
      out.parameters_.push_back(ReadParameter(parameters[i], PointerStep("/parameters", i), out));
    const json& clips = OptionalArray(root, "clips", top);
    for (std::size_t i = 0; i < clips.size(); ++i)
      out.clips_.push_back(ReadClip(clips[i], PointerStep("/clips", i), out));
    // Tested separately because OptionalArray would turn a missing member into an empty array, and
    // the message would then blame "/states" for being empty.
    if (!root.contains("states")) Fail("", "missing \"states\"");
    const json& states = OptionalArray(root, "states", top);
    // At least one state must exist because defaultState_ starts at 0 and keeps that index when
    // the document names no default.
    if (states.empty()) Fail("/states", "expected at least one state");
    for (std::size_t i = 0; i < states.size(); ++i)
      out.states_.push_back(ReadState(states[i], PointerStep("/states", i), out));
    if (root.contains("defaultState")) {
      const std::string name = String(root.at("defaultState"), "/defaultState");
      out.defaultState_ = out.FindState(name);
      if (out.defaultState_ < 0) Fail("/defaultState", fmt::format("no state named \"{}\"", name));
    }
    const json& transitions = OptionalArray(root, "transitions", top);
    for (std::size_t i = 0; i < transitions.size(); ++i)
      out.transitions_.push_back(ReadTransition(transitions[i], PointerStep("/transitions", i), out));
    return out;
  }

private:
  // The noreturn mark lets callers use a value right after the check that guards it, as Required
  // does when it dereferences its iterator. ReadController catches the Failure.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
    throw Failure{JsonError{file_, pointer, what}.Text()};
  }

  // Also proves that the value is an object, so the Read methods call it first and can then look
  // members up by key. Refusing unknown members means a misspelt optional one is reported instead
  // of silently taking its default.
  void CheckKeys(const json& value, const std::string& pointer, std::initializer_list<std::string_view> known) const {
    if (!value.is_object()) Fail(pointer, "expected an object, found " + DescribeJsonValue(value));
    for (auto it = value.begin(); it != value.end(); ++it) {
      bool found = false;
      for (std::string_view k : known) found = found || k == it.key();
      if (!found) {
        std::string list;
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        // The pointer names the offending member itself, while the message lists the accepted
        // ones.
        Fail(PointerStep(pointer, it.key()),
             fmt::format("unknown member \"{}\" (expected one of: {})", it.key(), list));
      }
    }
  }

  const json& OptionalArray(const json& parent, std::string_view key, const std::string& pointer) const {
    // Static, so the reference returned for a missing member outlives the call. Otherwise the
    // result points into `parent`, which must stay alive while it is used.
    static const json kEmpty = json::array();
    auto it = parent.find(std::string(key));
    if (it == parent.end()) return kEmpty;
    // Only absence counts as optional: a member that is present but null is refused here like
    // other non-arrays.
    if (!it->is_array()) Fail(PointerStep(pointer, key), "expected an array, found " + DescribeJsonValue(*it));
    return *it;
  }

  // Checks presence only and leaves the type to the caller. The fault carries the parent's
  // pointer, since the missing member has no place in the document.
  const json& Required(const json& parent, std::string_view key, const std::string& pointer) const {
    auto it = parent.find(std::string(key));
    if (it == parent.end()) Fail(pointer, fmt::format("missing \"{}\"", key));
    return *it;
  }

  std::string String(const json& value, const std::string& pointer) const {
    if (!value.is_string()) Fail(pointer, "expected a string, found " + DescribeJsonValue(value));
    return value.get<std::string>();
  }
  float Number(const json& value, const std::string& pointer) const {
    if (!value.is_number()) Fail(pointer, "expected a number, found " + DescribeJsonValue(value));
    const float f = value.get<float>();
    // Tested after the conversion, because 1e39 is finite as a double but becomes infinity as a
    // float.
    if (!std::isfinite(f)) Fail(pointer, "expected a finite number, found " + DescribeJsonValue(value));
    return f;
  }
  // Numbers are not converted, so 0 and 1 are refused as flags.
  bool Bool(const json& value, const std::string& pointer) const {
    if (!value.is_boolean()) Fail(pointer, "expected true or false, found " + DescribeJsonValue(value));
    return value.get<bool>();
  }
  Vec3 Vector(const json& value, const std::string& pointer) const {
    // The array and size tests come first so that the indexing after them stays within an array of
    // three. A wrong shape is reported at the vector's pointer, an out-of-range component at its
    // own.
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
      Fail(pointer, "expected an array of 3 numbers, found " + DescribeJsonValue(value));
    // Each one as a float: a number beyond a float's range would pose the node at infinity.
    Vec3 out;
    for (std::size_t i = 0; i < 3; ++i) out[static_cast<int>(i)] = Number(value[i], PointerStep(pointer, i));
    return out;
  }
  // A whole number within an int's range. One above the largest signed
  // 64-bit value is held unsigned, and read as signed it would wrap.
  static bool FitsInt(const json& value) {
    // Must come before the signed branch, because the library also reports unsigned values as
    // integers. 18446744073709551615 read as signed would be -1 and pass; here it is compared
    // unsigned and refused, as is 2147483648.
    if (value.is_number_unsigned())
      return value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max());
    // A number written with a fraction part is held as floating point, so 1.0 is refused although
    // its value is whole.
    if (!value.is_number_integer()) return false;
    const long long v = value.get<long long>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  }
  std::string Name(const json& parent, const std::string& pointer) const {
    std::string name = String(Required(parent, "name", pointer), PointerStep(pointer, "name"));
    if (name.empty()) Fail(PointerStep(pointer, "name"), "expected a name, found an empty string");
    return name;
  }

  AnimatorParameter ReadParameter(const json& value, const std::string& at, const AnimatorController& out) const {
    CheckKeys(value, at, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = Name(value, at);
    // The name is compared before the hash because equal names also have equal hashes, and a plain
    // duplicate should get the clearer message.
    if (out.FindParameter(p.name) >= 0)
      Fail(PointerStep(at, "name"), fmt::format("a parameter named \"{}\" already exists", p.name));
    p.nameHash = AnimatorNameHash(p.name);
    // Two different names can share a 32-bit hash. FindParameter by hash returns the first match,
    // so the later parameter could not be reached that way.
    if (out.FindParameter(p.nameHash) >= 0)
      Fail(PointerStep(at, "name"), fmt::format("\"{}\" has the same hash as an earlier parameter", p.name));
    const std::string type = String(Required(value, "type", at), PointerStep(at, "type"));
    const auto parsed = EnumFromName<AnimatorParameterType>(type);
    if (!parsed) Fail(PointerStep(at, "type"), fmt::format("expected {}, found \"{}\"", ParameterTypeChoices(), type));
    p.type = *parsed;
    // Read after the type, which decides which default field is filled and what JSON is accepted.
    // The other default fields keep their initial values.
    if (auto it = value.find("default"); it != value.end()) {
      const std::string dat = PointerStep(at, "default");
      switch (p.type) {
        case AnimatorParameterType::Float: p.defaultFloat = Number(*it, dat); break;
        case AnimatorParameterType::Int:
          // The range is checked before get<int>, which would otherwise narrow a larger number
          // without complaint.
          if (!FitsInt(*it)) Fail(dat, "expected a 32-bit whole number, found " + DescribeJsonValue(*it));
          p.defaultInt = it->get<int>();
          break;
        case AnimatorParameterType::Bool: p.defaultBool = Bool(*it, dat); break;
        // No break is needed, since Fail does not return.
        case AnimatorParameterType::Trigger: Fail(dat, "a trigger has no default");
      }
    }
    return p;
  }

  // Keys are validated curve by curve while the latest key time over all curves is tracked,
  // because that time supplies the length when the document gives none.
  AnimationClip ReadClip(const json& value, const std::string& at, const AnimatorController& out) const {
    CheckKeys(value, at, {"name", "length", "loop", "curves"});
    AnimationClip clip;
    clip.name = Name(value, at);
    for (const AnimationClip& other : out.clips_)
      if (other.name == clip.name)
        Fail(PointerStep(at, "name"), fmt::format("a clip named \"{}\" already exists", clip.name));
    if (auto it = value.find("loop"); it != value.end()) clip.loop = Bool(*it, PointerStep(at, "loop"));
    const json& curves = OptionalArray(value, "curves", at);
    float lastKey = 0.0f;
    for (std::size_t c = 0; c < curves.size(); ++c) {
      const std::string cat = PointerStep(PointerStep(at, "curves"), c);
      CheckKeys(curves[c], cat, {"path", "property", "keys"});
      AnimationCurve curve;
      if (auto it = curves[c].find("path"); it != curves[c].end()) curve.path = String(*it, PointerStep(cat, "path"));
      const std::string property = String(Required(curves[c], "property", cat), PointerStep(cat, "property"));
      if (property == "position")
        curve.property = AnimatedProperty::Position;
      else if (property == "rotation")
        curve.property = AnimatedProperty::Rotation;
      else if (property == "scale")
        curve.property = AnimatedProperty::Scale;
      else
        Fail(PointerStep(cat, "property"),
             fmt::format("expected \"position\", \"rotation\" or \"scale\", found \"{}\"", property));
      const json& keys = Required(curves[c], "keys", cat);
      // Empty key lists are refused here, and the later keys.back() depends on it.
      if (!keys.is_array() || keys.empty())
        Fail(PointerStep(cat, "keys"), "expected an array of at least one key, found " + DescribeJsonValue(keys));
      for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string kat = PointerStep(PointerStep(cat, "keys"), k);
        CheckKeys(keys[k], kat, {"time", "value"});
        AnimationKey key;
        key.time = Number(Required(keys[k], "time", kat), PointerStep(kat, "time"));
        if (key.time < 0.0f) Fail(PointerStep(kat, "time"), "expected a time of 0 or more");
        // Times must rise strictly, so equal ones fail too. They are compared as floats: 0.1 and
        // 0.10000000001 differ in the text but convert to the same float and are refused.
        if (!curve.keys.empty() && key.time <= curve.keys.back().time)
          Fail(PointerStep(kat, "time"), "keys must come in increasing time order");
        key.value = Vector(Required(keys[k], "value", kat), PointerStep(kat, "value"));
        curve.keys.push_back(key);
      }
      // Increasing order makes the last key the curve's latest. Curves ending at 0.5 and 2 leave
      // lastKey at 2. This must precede the move below, which empties the curve.
      lastKey = std::max(lastKey, curve.keys.back().time);
      clip.curves.push_back(std::move(curve));
    }
    // With no curves, or only keys at time 0, the length falls back to 1, so it is above 0 on this
    // path as well.
    clip.length = lastKey > 0.0f ? lastKey : 1.0f;
    if (auto it = value.find("length"); it != value.end()) {
      // An explicit length replaces the derived one and is not compared with the key times, so it
      // may end before or after the last key.
      clip.length = Number(*it, PointerStep(at, "length"));
      // Tested as a float, so a tiny positive number such as 1e-50, which rounds to 0, is refused
      // too.
      if (!(clip.length > 0.0f)) Fail(PointerStep(at, "length"), "expected a length above 0");
    }
    return clip;
  }

  // Resolves the clip and the speed parameter to indices, so both vectors must be complete by now.
  // An omitted member leaves its index at -1, meaning none.
  AnimatorState ReadState(const json& value, const std::string& at, const AnimatorController& out) const {
    CheckKeys(value, at, {"name", "clip", "speed", "speedParameter"});
    AnimatorState state;
    state.name = Name(value, at);
    if (out.FindState(state.name) >= 0)
      Fail(PointerStep(at, "name"), fmt::format("a state named \"{}\" already exists", state.name));
    state.nameHash = AnimatorNameHash(state.name);
    // Same rule as for parameters: a shared hash would make FindState by hash return the earlier
    // state for both names.
    if (out.FindState(state.nameHash) >= 0)
      Fail(PointerStep(at, "name"), fmt::format("\"{}\" has the same hash as an earlier state", state.name));
    if (auto it = value.find("clip"); it != value.end()) {
      const std::string clip = String(*it, PointerStep(at, "clip"));
      // The loop needs no early exit because ReadClip refuses duplicate names, so at most one clip
      // matches.
      for (std::size_t i = 0; i < out.clips_.size(); ++i)
        if (out.clips_[i].name == clip) state.clip = static_cast<int>(i);
      if (state.clip < 0) Fail(PointerStep(at, "clip"), fmt::format("no clip named \"{}\"", clip));
    }
    if (auto it = value.find("speed"); it != value.end()) state.speed = Number(*it, PointerStep(at, "speed"));
    if (auto it = value.find("speedParameter"); it != value.end()) {
      const std::string name = String(*it, PointerStep(at, "speedParameter"));
      state.speedParameter = out.FindParameter(name);
      // The negative test must come first, as it keeps -1 from being used as an index. An unknown
      // name and a parameter of another type give the same message.
      if (state.speedParameter < 0 ||
          out.parameters_[static_cast<std::size_t>(state.speedParameter)].type != AnimatorParameterType::Float)
        Fail(PointerStep(at, "speedParameter"), fmt::format("no float parameter named \"{}\"", name));
    }
    return state;
  }

  AnimatorTransition ReadTransition(const json& value, const std::string& at, const AnimatorController& out) const {
    CheckKeys(value, at,
              {"from", "anyState", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
               "canTransitionToSelf"});
    AnimatorTransition t;
    // "anyState": false counts as if the member were absent, so it may stand beside "from".
    const bool any = value.contains("anyState") && Bool(value.at("anyState"), PointerStep(at, "anyState"));
    // Equality catches both wrong forms: "from" together with "anyState": true gives true == true,
    // and neither gives false == false. Exactly one source passes.
    if (any == value.contains("from")) Fail(at, "expected either \"from\" or \"anyState\": true");
    // Looks up a state by the name held in the given member, so "from" and "to" may refer to
    // states listed anywhere in the document, including the same one.
    auto stateNamed = [&](std::string_view key) {
      const std::string name = String(Required(value, key, at), PointerStep(at, key));
      const int index = out.FindState(name);
      if (index < 0) Fail(PointerStep(at, key), fmt::format("no state named \"{}\"", name));
      return index;
    };
    t.from = any ? AnimatorTransition::kAnyState : stateNamed("from");
    t.to = stateNamed("to");
    const json& conditions = OptionalArray(value, "conditions", at);
    for (std::size_t c = 0; c < conditions.size(); ++c)
      t.conditions.push_back(ReadCondition(conditions[c], PointerStep(PointerStep(at, "conditions"), c), out));
    // Members left out from here on keep the initial values in AnimatorTransition. An exitTime
    // without hasExitTime is accepted and stored.
    if (auto it = value.find("hasExitTime"); it != value.end())
      t.hasExitTime = Bool(*it, PointerStep(at, "hasExitTime"));
    if (auto it = value.find("exitTime"); it != value.end()) t.exitTime = Number(*it, PointerStep(at, "exitTime"));
    if (auto it = value.find("duration"); it != value.end()) {
      t.duration = Number(*it, PointerStep(at, "duration"));
      if (t.duration < 0.0f) Fail(PointerStep(at, "duration"), "expected a duration of 0 or more");
    }
    if (auto it = value.find("fixedDuration"); it != value.end())
      t.fixedDuration = Bool(*it, PointerStep(at, "fixedDuration"));
    if (auto it = value.find("offset"); it != value.end()) t.offset = Number(*it, PointerStep(at, "offset"));
    if (auto it = value.find("canTransitionToSelf"); it != value.end()) {
      // The member's presence is what is refused for a "from" transition, so even a value of false
      // fails.
      if (!any) Fail(PointerStep(at, "canTransitionToSelf"), "only an any-state transition can go to its own state");
      t.canTransitionToSelf = Bool(*it, PointerStep(at, "canTransitionToSelf"));
    }
    // Checked last because it needs both the conditions and the flag. Giving exitTime alone is not
    // enough; hasExitTime must be true.
    if (t.conditions.empty() && !t.hasExitTime)
      Fail(at, "a transition needs a condition or an exit time, or it would fire every frame");
    return t;
  }

  // The parameter is resolved before the mode because its type decides which modes are allowed.
  AnimatorCondition ReadCondition(const json& value, const std::string& at, const AnimatorController& out) const {
    CheckKeys(value, at, {"parameter", "mode", "threshold"});
    AnimatorCondition c;
    const std::string name = String(Required(value, "parameter", at), PointerStep(at, "parameter"));
    c.parameter = out.FindParameter(name);
    if (c.parameter < 0) Fail(PointerStep(at, "parameter"), fmt::format("no parameter named \"{}\"", name));
    const AnimatorParameterType type = out.parameters_[static_cast<std::size_t>(c.parameter)].type;
    const std::string mode = String(Required(value, "mode", at), PointerStep(at, "mode"));
    // Bools and triggers take the same modes and no threshold, so they are grouped. When this is
    // false the parameter is a float or an int.
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // The final else takes misspelt modes as well as real ones on the wrong type: "equals" on a
    // float parameter ends there, because only ints are compared for equality.
    if (mode == "if" && flag)
      c.mode = AnimatorConditionMode::If;
    else if (mode == "ifNot" && flag)
      c.mode = AnimatorConditionMode::IfNot;
    else if (mode == "greater" && !flag)
      c.mode = AnimatorConditionMode::Greater;
    else if (mode == "less" && !flag)
      c.mode = AnimatorConditionMode::Less;
    else if (mode == "equals" && type == AnimatorParameterType::Int)
      c.mode = AnimatorConditionMode::Equals;
    else if (mode == "notEqual" && type == AnimatorParameterType::Int)
      c.mode = AnimatorConditionMode::NotEqual;
    else
      Fail(PointerStep(at, "mode"),
           fmt::format("\"{}\" does not apply to {} parameter \"{}\"", mode, EnumName(type), name));
    if (flag) {
      if (value.contains("threshold"))
        Fail(PointerStep(at, "threshold"), "a bool or trigger condition has no threshold");
    } else {
      // Required here, so a numeric condition cannot fall back silently to 0. The value is stored
      // as a float for int parameters too.
      c.threshold = Number(Required(value, "threshold", at), PointerStep(at, "threshold"));
    }
    return c;
  }

  std::string file_;
};

namespace {

// The document's controller, named after the file; nullopt with the fault in `error`.
std::optional<AnimatorController> ReadController(const json& root, std::string_view fileLabel, std::string& error) {
  // The reader reports faults as Failure; the second handler covers exceptions the JSON library
  // itself throws. Other exceptions pass through. `error` is written only on failure, so callers
  // clear it first.
  try {
    AnimatorControllerReader reader{std::string(fileLabel)};
    AnimatorController out = reader.Read(root);
    out.name(std::string(fileLabel));
    return out;
  } catch (const Failure& failure) {
    error = failure.message;
  } catch (const json::exception& e) {
    error = JsonError{std::string(fileLabel), "", fmt::format("unreadable value ({})", e.what())}.Text();
  }
  return std::nullopt;
}

}  // namespace

// Fails in two stages, both reported through `error`: the text may not be acceptable JSON, or the
// JSON may not describe a valid controller. On success the controller's name is the whole file
// label.
std::optional<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view fileLabel,
                                                            std::string& error) {
  error.clear();
  JsonError fault;
  std::optional<json> root = ParseCheckedJson(text, std::string(fileLabel), fault);
  if (!root) {
    error = fault.Text();
    return std::nullopt;
  }
  return ReadController(*root, fileLabel, error);
}

std::optional<AnimatorController> AnimatorController::Load(const std::filesystem::path& path, std::string& error) {
  error.clear();
  // Messages carry the file name without its directories.
  const std::string label = path.filename().string();
  JsonError fault;
  std::optional<json> root = ReadCheckedJson(path, label, fault);
  if (!root) {
    error = fault.Text();
    return std::nullopt;
  }
  auto out = ReadController(*root, label, error);
  // Replaces the label that ReadController set as the name: "player.json" stays the label in
  // messages, but the controller is called "player".
  if (out) out->name_ = path.stem().string();
  return out;
}

// A linear scan whose result stays valid as the reader appends, since states are only added at the
// end. The reader refuses shared hashes, so at most one state matches.
int AnimatorController::FindState(int nameHash) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// Compares the names exactly, including case. The reader uses it both to detect duplicates and to
// turn names into indices.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The reader also calls this on the partly filled list, where -1 means that no earlier parameter
// has the hash.
int AnimatorController::FindParameter(int nameHash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// Callers must test for -1 before indexing parameters_ with the result.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Accepts an index outside the list, such as the -1 of a failed FindState, and answers 1 second
// for it. The state's own speed and speed parameter are not applied.
float AnimatorController::StateLength(int state) const {
  if (state < 0 || state >= static_cast<int>(states_.size())) return 1.0f;
  const int clip = states_[static_cast<std::size_t>(state)].clip;
  // Only the negative case needs a test, because ReadState sets the index from a position in
  // clips_ or leaves it at -1.
  return clip < 0 ? 1.0f : clips_[static_cast<std::size_t>(clip)].length;
}

}  // namespace engine
