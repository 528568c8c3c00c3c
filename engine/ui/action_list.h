#pragma once
// ActionList<Args...>: the actions a widget runs when it is clicked or its
// value changes. Two kinds of action:
//   - listeners added by code (AddListener), run in the order added;
//   - calls bound in content (persistentCalls): an object path, a component
//     type and a method name, turned into a callable by the resolver that the
//     content layer installs with SetActionResolver.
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

#include "engine/core/component.h"
#include "engine/core/lifetime.h"
#include "engine/core/message.h"
#include "engine/core/ref.h"

namespace engine {


// One action bound in content. `argument` is passed to the method; when it is
// empty (std::monostate) the method receives the value the widget reports
// (a slider's new value, say), or nothing for a click.
struct PersistentCall {
  std::string target;     // object path, such as "Canvas/Panel/Play"
  std::string component;  // component type name as the content registry knows it
  std::string method;     // a name the component lists in its Methods()
  MessageValue argument;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("component", component);
    v("method", method);
    v("argument", argument);
  }
};

// What a resolved call runs: the method, given the argument to pass.
using BoundAction = std::function<void(const MessageValue& argument)>;
// Resolves a bound call; `context` is the object whose widget holds the call
// (nullptr when unknown). An empty result means the call cannot be resolved.
using ActionResolver = std::function<BoundAction(const PersistentCall& call, SceneObject* context)>;

// Installs the resolver (an empty function removes it). Calls are resolved
// each time they run, so a target made or destroyed later is seen.
void SetActionResolver(ActionResolver resolver);
// Runs one bound call, or logs a warning when it cannot be resolved.
void RunPersistentCall(const PersistentCall& call, SceneObject* context, const MessageValue& eventValue);

template <class... Args>
class ActionList {
  static_assert(sizeof...(Args) <= 1, "an action list carries at most one value");

public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  std::vector<PersistentCall> persistentCalls;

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

  // The object whose widget holds this list, for resolving bound calls.
  SceneObject* context() const { return context_.get(); }
  void context(SceneObject* object) { context_ = Ref<SceneObject>(object); }

  void Invoke(Args... args) {
    const auto calls = persistentCalls;
    for (const auto& call : calls) RunPersistentCall(call, context_.get(), EventValue(args...));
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
  static MessageValue EventValue() { return {}; }
  template <class T>
  static MessageValue EventValue(const T& value) {
    if constexpr (std::is_constructible_v<MessageValue, const T&>)
      return MessageValue(value);
    else
      return {};
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 1;
  int raising_ = 0;
  Ref<SceneObject> context_;
};

}  // namespace engine
