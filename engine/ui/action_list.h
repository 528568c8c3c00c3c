#pragma once
// ActionList<Args...>: the actions a widget runs when it is clicked or its
// value changes. Two kinds of action:
//   - listeners added by code (AddListener), run in the order added;
//   - calls bound in content (persistentCalls): public operations of
//     components, bound and checked when the content loads. A value list's
//     call may leave its argument to the widget's value.
// Invoke runs the bound calls first, then the listeners. Adding or removing
// listeners while it runs is safe: a removed listener is not called after its
// removal, an added one first runs at the next Invoke.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/method_call.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/lifetime.h"
#include "engine/core/ref.h"

namespace engine {


template <class... Args>
class ActionList {
  static_assert(sizeof...(Args) <= 1, "an action list carries at most one value");

public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  using BoundCall = std::conditional_t<sizeof...(Args) == 0, MethodCall, ValueMethodCall>;
  std::vector<BoundCall> persistentCalls;

  // Returns an id for RemoveListener.
  ListenerId AddListener(Listener listener) { return Keep(nullptr, listeners_.Subscribe(std::move(listener))); }
  // A listener that belongs to `receiver`: RemoveListeners(receiver) removes
  // it, and it is skipped once a receiver with a lifetime is destroyed.
  template <class Receiver>
  ListenerId AddListener(const Receiver* receiver, Listener listener) {
    return Keep(receiver, listeners_.Subscribe(receiver, std::move(listener)));
  }
  bool RemoveListener(ListenerId id) {
    return std::erase_if(kept_, [id](const Kept& k) { return k.id == id && k.subscription.active(); }) > 0;
  }
  void RemoveListeners(const void* receiver) {
    std::erase_if(kept_, [receiver](const Kept& k) { return k.receiver == receiver; });
  }
  void RemoveAllListeners() { kept_.clear(); }
  // Listeners added by code that are still live; bound calls not counted.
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

  // The list holds its listeners' subscriptions; removing one ends it.
  struct Kept {
    ListenerId id;
    const void* receiver;
    Subscription subscription;
  };

  ListenerId Keep(const void* receiver, Subscription subscription) {
    std::erase_if(kept_, [](const Kept& k) { return !k.subscription.active(); });
    kept_.push_back({nextId_, receiver, std::move(subscription)});
    return nextId_++;
  }

  Event<Args...> listeners_;
  std::vector<Kept> kept_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
