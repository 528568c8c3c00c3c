#pragma once
// Public operations of components, called by name: the registry lists each
// component type's methods (its Methods(visitor)), and a MethodCall is one
// such call bound to a component of a scene, as content writes it for a
// button: "Canvas/Pause:GameManager.TogglePause".

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/enum_names.h"
#include "engine/core/ref.h"

namespace engine {

class Component;

// The single argument a method takes, if any.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgumentKind { None, Bool, Int, Float, String };

// "no argument", "bool", "int", "float", "string".
std::string_view ArgumentKindName(ArgumentKind kind);
ArgumentKind KindOf(const MethodArgument& argument);

struct MethodInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  // The argument is already of the method's kind.
  std::function<void(Component&, const MethodArgument&)> call;
};

// Converts `argument` to what the method takes (an int serves a float);
// false when it cannot.
bool FitArgument(ArgumentKind wanted, MethodArgument& argument);

class MethodCall {
public:
  MethodCall() = default;
  MethodCall(Component& target, const MethodInfo& method, MethodArgument argument);

  // Empty once the target is destroyed, or when nothing was bound.
  Component* target() const { return target_.get(); }
  // Empty when nothing was bound.
  std::string_view methodName() const;
  const MethodArgument& argument() const { return argument_; }

  // Calls the method; false (and nothing happens) when the target is gone or
  // nothing was bound.
  bool Invoke() const;
  // The same, but a call bound without an argument to a method that takes
  // one passes `eventValue` (a slider's new value), converted as FitArgument
  // does; false when it does not fit.
  bool Invoke(const MethodArgument& eventValue) const;

private:
  Ref<Component> target_;
  const MethodInfo* method_ = nullptr;
  MethodArgument argument_;
};

// A method call of a value-change action: content may leave out the
// argument of a method that takes a bool, int or float, and the widget's
// value is passed instead.
class ValueMethodCall : public MethodCall {
public:
  using MethodCall::MethodCall;
};

}  // namespace engine

ENGINE_ENUM_NAME_TABLE(engine::ArgumentKind, {None, "no argument"}, {Bool, "bool"}, {Int, "int"}, {Float, "float"},
                       {String, "string"});
