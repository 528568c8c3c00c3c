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
  ListenerId AddListener(Listener listener) { return Add(nullptr, {}, false, std::move(listener)); }
  // A listener that belongs to `receiver`: RemoveListeners(receiver) removes
  // it, and it is skipped once a receiver with a lifetime is destroyed.
  template <class Receiver>
  ListenerId AddListener(const Receiver* receiver, Listener listener) {
    if constexpr (std::is_base_of_v<HasLifetime, Receiver>)
      return Add(receiver, receiver->lifetime(), true, std::move(listener));
    else
      return Add(receiver, {}, false, std::move(listener));
  }
  bool RemoveListener(ListenerId id) {
    bool found = false;
    for (auto& e : entries_)
      if (e->id == id && !e->removed) e->removed = found = true;
    Prune();
    return found;
  }
  void RemoveListeners(const void* receiver) {
    for (auto& e : entries_)
      if (e->receiver == receiver) e->removed = true;
    Prune();
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    Prune();
  }
  // Listeners added by code that are still live; bound calls not counted.
  std::size_t listenerCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
      return !e->removed && !(e->watchesLife && e->life.expired());
    }));
  }


  void Invoke(Args... args) {
    const auto calls = persistentCalls;
    for (const auto& call : calls) call.Invoke(EventValue(args...));
    ++raising_;
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->removed) continue;
      if (e->watchesLife && e->life.expired()) {
        e->removed = true;
        continue;
      }
      e->listener(args...);
    }
    --raising_;
    Prune();
  }

  template <class V>
  void Fields(V& v) {
    v("calls", persistentCalls);
  }

private:
  struct Entry {
    ListenerId id = 0;
    const void* receiver = nullptr;
    std::weak_ptr<LifetimeToken> life;
    bool watchesLife = false;
    bool removed = false;
    Listener listener;
  };

  ListenerId Add(const void* receiver, std::weak_ptr<LifetimeToken> life, bool watches, Listener listener) {
    auto e = std::make_shared<Entry>();
    e->id = nextId_++;
    e->receiver = receiver;
    e->life = std::move(life);
    e->watchesLife = watches;
    e->listener = std::move(listener);
    entries_.push_back(std::move(e));
    return entries_.back()->id;
  }
  void Prune() {
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
  }
  static MethodArgument EventValue() { return {}; }
  template <class T>
  static MethodArgument EventValue(const T& value) {
    if constexpr (std::is_constructible_v<MethodArgument, const T&>)
      return MethodArgument(value);
    else
      return {};
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 1;
  int raising_ = 0;
};

}  // namespace engine
