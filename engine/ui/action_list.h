#pragma once
// ActionList<Args...>: the actions a widget runs when it is clicked or its
// value changes. Two kinds of action:
//   - listeners subscribed by code (Subscribe), run in the order subscribed,
//     for as long as the Subscription handed back lives;
//   - calls bound in content (persistentCalls): public operations of
//     components, bound and checked when the content loads. A value list's
//     call may leave its argument to the widget's value.
// Invoke runs the bound calls first, then the listeners. Subscribing or
// unsubscribing while it runs is safe: a removed listener is not called after
// its removal, an added one first runs at the next Invoke.

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/method_call.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/lifetime.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {

template <class... Args>
class ActionList {
  static_assert(sizeof...(Args) <= 1, "an action list carries at most one value");

public:
  using Listener = std::function<void(Args...)>;

  using BoundCall = std::conditional_t<sizeof...(Args) == 0, MethodCall, ValueMethodCall>;
  std::vector<BoundCall> persistentCalls;

  // The listener runs until the returned subscription is reset or destroyed.
  Subscription Subscribe(Listener listener) { return listeners_.Subscribe(std::move(listener)); }
  // The same, and skipped from the moment a receiver with a lifetime is destroyed.
  template <class Receiver>
  Subscription Subscribe(const Receiver* receiver, Listener listener) {
    return listeners_.Subscribe(receiver, std::move(listener));
  }
  // Ends every listener's subscription; bound calls stay.
  void Clear() { listeners_.Clear(); }
  // Listeners subscribed by code that are still live; bound calls not counted.
  std::size_t listenerCount() const { return listeners_.subscriberCount(); }

  void Invoke(Args... args) {
    const auto calls = persistentCalls;
    for (const auto& call : calls) call.Invoke(EventValue(args...));
    listeners_.Raise(args...);
  }

  template <class V>
  void Fields(V& v) {
    v("calls", persistentCalls);
  }

private:
  static MethodArgument EventValue() { return {}; }
  template <class T>
  static MethodArgument EventValue(const T& value) {
    if constexpr (std::is_constructible_v<MethodArgument, const T&>)
      return MethodArgument(value);
    else
      return {};
  }

  Event<Args...> listeners_;
};

}  // namespace engine
