/*
 * Builds a MethodInfo for each member function pointer a type lists. MethodTraits takes the
 * pointer's type apart, KindFor maps its parameter to an ArgumentKind, and MethodCollector, the
 * visitor, wraps the pointer in a lambda of one common signature. Signatures are checked at
 * compile time; at run time the lambda relies on its caller for the component's type and the
 * argument's kind.
 */
#pragma once
// Turns a type's Methods(visitor) list into MethodInfo entries:
//   template <class V> void Methods(V& v) { v("TogglePause", &GameManager::TogglePause); }
// A method takes no argument or one bool, int, float (or double) or string
// (std::string, by value or const reference, or std::string_view); any
// result is ignored.

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/content/method_call.h"
#include "engine/core/component.h"

namespace engine::content_detail {

// Catches whatever is not a member function pointer, so the static_assert in operator() can refuse
// it with a clear message.
template <class M>
struct MethodTraits {
  static constexpr bool supported = false;
};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...)> {
  static constexpr bool supported = sizeof...(A) <= 1;
  using Class = C;
  using Args = std::tuple<A...>;
};
// const and noexcept are part of a member pointer's type, so each combination needs its own
// specialization.
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) const noexcept> : MethodTraits<R (C::*)(A...)> {};

// References and const are stripped first, so const std::string& counts as String; other types,
// such as long, do not compile.
template <class A>
constexpr ArgumentKind KindFor() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    return ArgumentKind::Bool;
  } else if constexpr (std::is_same_v<D, int>) {
    return ArgumentKind::Int;
  } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
    return ArgumentKind::Float;
  } else {
    static_assert(std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>,
                  "a method callable by name takes no argument or one bool, int, float or string");
    return ArgumentKind::String;
  }
}

template <class T>
class MethodCollector {
public:
  explicit MethodCollector(std::vector<MethodInfo>& out) : out_(out) {}

  template <class M>
  void operator()(const char* name, M method) {
    using Traits = MethodTraits<M>;
    static_assert(Traits::supported, "Methods lists member functions with at most one argument");
    // Class may be a base of T, because a pointer to an inherited method names the class that
    // declares it.
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "a listed method must belong to the type");
    MethodInfo info;
    info.name = name;
    if constexpr (std::tuple_size_v<typename Traits::Args> == 0) {
      info.argument = ArgumentKind::None;
      info.call = [method](Component& c, const MethodArgument&) { (static_cast<T&>(c).*method)(); };
    } else {
      using A = std::tuple_element_t<0, typename Traits::Args>;
      using D = std::remove_cvref_t<A>;
      constexpr ArgumentKind kind = KindFor<A>();
      info.argument = kind;
      // std::get throws when the variant holds another kind, so the argument must have been
      // through FitArgument first. A double parameter is read as float and widened by the cast to
      // D.
      info.call = [method](Component& c, const MethodArgument& arg) {
        T& self = static_cast<T&>(c);
        if constexpr (kind == ArgumentKind::Bool) {
          (self.*method)(std::get<bool>(arg));
        } else if constexpr (kind == ArgumentKind::Int) {
          (self.*method)(std::get<int>(arg));
        } else if constexpr (kind == ArgumentKind::Float) {
          (self.*method)(static_cast<D>(std::get<float>(arg)));
        } else {
          (self.*method)(std::get<std::string>(arg));
        }
      };
    }
    out_.push_back(std::move(info));
  }

private:
  std::vector<MethodInfo>& out_;
};

}  // namespace engine::content_detail
