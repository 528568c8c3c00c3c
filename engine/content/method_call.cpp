/*
 * Calls a component's method through its MethodInfo, with the argument held as a variant. The
 * target is a Ref looked up at each Invoke, and FitArgument matches an event value to the method's
 * kind before the call.
 */
#include "engine/content/method_call.h"

#include "engine/core/component.h"

namespace engine {

std::string_view ArgumentKindName(ArgumentKind kind) { return EnumName(kind); }

ArgumentKind KindOf(const MethodArgument& argument) {
  switch (argument.index()) {
    // Case numbers are positions in MethodArgument; changing the order of its alternatives breaks
    // them.
    case 1: return ArgumentKind::Bool;
    case 2: return ArgumentKind::Int;
    case 3: return ArgumentKind::Float;
    case 4: return ArgumentKind::String;
    default: return ArgumentKind::None;
  }
}

bool FitArgument(ArgumentKind wanted, MethodArgument& argument) {
  const ArgumentKind have = KindOf(argument);
  if (have == wanted) return true;
  // The one conversion: 3 becomes 3.0f for a Float method, while a float for an Int method fails.
  if (wanted == ArgumentKind::Float && have == ArgumentKind::Int) {
    argument = static_cast<float>(std::get<int>(argument));
    return true;
  }
  return false;
}

MethodCall::MethodCall(Component& target, const MethodInfo& method, MethodArgument argument)
    : target_(&target), method_(&method), argument_(std::move(argument)) {}

std::string_view MethodCall::methodName() const {
  return method_ ? std::string_view(method_->name) : std::string_view{};
}

bool MethodCall::Invoke() const {
  Component* target = target_.get();
  if (!target || !method_) return false;
  method_->call(*target, argument_);
  return true;
}

bool MethodCall::Invoke(const MethodArgument& eventValue) const {
  Component* target = target_.get();
  if (!target || !method_) return false;
  // A bound argument wins over the event value, and a method without an argument ignores it.
  if (method_->argument == ArgumentKind::None || KindOf(argument_) != ArgumentKind::None) {
    method_->call(*target, argument_);
    return true;
  }
  MethodArgument value = eventValue;
  if (!FitArgument(method_->argument, value)) return false;
  method_->call(*target, value);
  return true;
}

}  // namespace engine
