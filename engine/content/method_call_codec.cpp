/*
 * Decodes a method call from JSON, either a plain string or an object with "call" and an optional
 * "argument". DecodeCall splits the text, looks up type and method in the registry, reads the
 * argument, and asks the context for the object last. A fault ends decoding, and out is assigned
 * only at the very end. The two DecodeField overloads differ only in whether a widget may supply
 * the argument.
 */
#include <optional>

#include <fmt/format.h>

#include "engine/content/field_codecs.h"
#include "engine/content/registry.h"

namespace engine {

namespace {

constexpr std::string_view kCallText = "method call \"Object/Path:Type.Method\"";

// The JSON form decides the kind: 3 gives an int, which FitArgument can later turn into a float,
// while 3.0 gives a float and does not fit an int method.
bool ReadArgument(const nlohmann::json& j, MethodArgument& out, DecodeContext& ctx) {
  if (j.is_boolean()) {
    out = j.get<bool>();
  } else if (j.is_number_integer() || j.is_number_unsigned()) {
    long long v = 0;
    if (!content_detail::DecodeInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v, ctx,
                                       "bool, int, float or string"))
      return false;
    out = static_cast<int>(v);
  } else if (j.is_number_float()) {
    double v = 0.0;
    if (!content_detail::DecodeNumber(j, v, ctx, "bool, int, float or string")) return false;
    out = static_cast<float>(v);
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else {
    ctx.Expected("bool, int, float or string", j);
    return false;
  }
  return true;
}

// Strings are left out, so a method taking one needs its argument written even in a value call.
bool TakesWidgetValue(ArgumentKind kind) {
  return kind == ArgumentKind::Bool || kind == ArgumentKind::Int || kind == ArgumentKind::Float;
}

// Reads a method call; `valueCall` lets a method that takes a value leave it
// to the widget that runs the call.
template <class Call>
void DecodeCall(const nlohmann::json& j, Call& out, DecodeContext& ctx, bool valueCall) {
  const nlohmann::json* call = &j;
  const nlohmann::json* argument = nullptr;
  if (j.is_object()) {
    // Checked before the keys are used, so a misspelt one such as "arg" is reported instead of
    // being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "call" && it.key() != "argument") {
        PointerScope step(ctx, it.key());
        ctx.Fail(fmt::format("unknown key \"{}\" of a method call (keys: call, argument)", it.key()));
        return;
      }
    auto c = j.find("call");
    if (c == j.end()) {
      ctx.Fail("missing required key \"call\"");
      return;
    }
    call = &*c;
    if (auto a = j.find("argument"); a != j.end()) argument = &*a;
  }
  if (!call->is_string()) {
    ctx.Expected(kCallText, *call);
    return;
  }
  const std::string& text = call->get_ref<const std::string&>();
  // The last colon ends the path, so the path itself may contain colons and dots. In
  // "Canvas/Pause:GameManager.TogglePause" colon is 12 and dot is 24, so the type is the 11
  // characters from 13 and the method starts at 25.
  const std::size_t colon = text.rfind(':');
  const std::size_t dot = colon == std::string::npos ? std::string::npos : text.find('.', colon);
  // Optional, so the step can be closed before the argument is read; a plain string has no key to
  // step into.
  std::optional<PointerScope> callStep;
  if (call != &j) callStep.emplace(ctx, "call");
  if (dot == std::string::npos || dot == colon + 1 || dot + 1 == text.size()) {
    ctx.Expected(kCallText, *call);
    return;
  }
  ObjectRequest request;
  request.path = text.substr(0, colon);
  request.typeName = text.substr(colon + 1, dot - colon - 1);
  request.accepts = +[](const Component&) { return true; };
  const std::string methodName = text.substr(dot + 1);

  const ComponentType* type = ctx.registry().FindComponentType(request.typeName);
  if (!type) {
    ctx.Fail(fmt::format("unknown component type \"{}\"", request.typeName));
    return;
  }
  const MethodInfo* method = type->FindMethod(methodName);
  if (!method) {
    std::string known;
    for (const MethodInfo& m : type->methods()) known += (known.empty() ? "" : ", ") + m.name;
    ctx.Fail(fmt::format("{} has no method \"{}\" ({})", type->name(), methodName,
                         known.empty() ? "it has no methods" : "methods: " + known));
    return;
  }
  callStep.reset();

  // Stays empty when a value call leaves out its argument, which tells Invoke(eventValue) to pass
  // the widget's value.
  MethodArgument value;
  if (argument) {
    PointerScope step(ctx, "argument");
    if (!ReadArgument(*argument, value, ctx)) return;
    if (!FitArgument(method->argument, value)) {
      ctx.Fail(method->argument == ArgumentKind::None
                   ? fmt::format("{}.{} takes no argument", type->name(), method->name)
                   : fmt::format("{}.{} takes {}, not {}", type->name(), method->name,
                                 ArgumentKindName(method->argument), ArgumentKindName(KindOf(value))));
      return;
    }
  } else if (method->argument != ArgumentKind::None && !(valueCall && TakesWidgetValue(method->argument))) {
    ctx.Fail(fmt::format("{}.{} takes {}; give it as \"argument\"", type->name(), method->name,
                         ArgumentKindName(method->argument)));
    return;
  }

  // Reopened so that a fault in finding the object points at "call".
  std::optional<PointerScope> pathStep;
  if (call != &j) pathStep.emplace(ctx, "call");
  const ObjectFound found = ctx.Object(request);
  if (!found.ok) return;
  // A lookup can succeed without a component; out then keeps its value.
  if (found.component) out = Call(*found.component, *method, std::move(value));
}

}  // namespace

std::string DescribeType(std::type_identity<MethodCall>, DescribeContext& ctx) {
  // The problem is noted, but the text is still returned, so the description goes on.
  if (!ctx.objectReferencesAllowed)
    ctx.problems.push_back(ctx.where + " is a method call, which only components can hold");
  return std::string(kCallText);
}

std::string DescribeType(std::type_identity<ValueMethodCall>, DescribeContext& ctx) {
  return DescribeType(std::type_identity<MethodCall>{}, ctx) + " (its value argument may be left to the widget)";
}

void DecodeField(const nlohmann::json& j, MethodCall& out, DecodeContext& ctx) { DecodeCall(j, out, ctx, false); }

void DecodeField(const nlohmann::json& j, ValueMethodCall& out, DecodeContext& ctx) { DecodeCall(j, out, ctx, true); }

}  // namespace engine
