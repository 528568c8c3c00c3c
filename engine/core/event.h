#pragma once
// Event<Args...>: a class-wide event. Handlers are subscribed per receiver and
// raised in subscription order. Subscribing or unsubscribing during a raise is
// safe: a handler removed during a raise is not called afterwards, one added
// during a raise is first called by the next raise. A receiver that has a
// lifetime (scene objects, components) is skipped once it is destroyed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

template <class... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;
  // Names one subscription, for removing just that one.
  using SubscriptionId = std::uint64_t;

  // `receiver` may be null for a handler that belongs to nobody.
  template <class Receiver>
  SubscriptionId Subscribe(const Receiver* receiver, Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->receiver = receiver;
    entry->handler = std::move(handler);
    if constexpr (std::is_base_of_v<HasLifetime, Receiver>) {
      if (receiver) {
        entry->life = receiver->lifetime();
        entry->watchesLife = true;
      }
    }
    entries_.push_back(std::move(entry));
    return entries_.back()->id;
  }
  SubscriptionId Subscribe(std::nullptr_t, Handler handler) {
    return Subscribe(static_cast<const void*>(nullptr), std::move(handler));
  }

  // Removes every handler of `receiver`.
  void Unsubscribe(const void* receiver) {
    for (auto& e : entries_)
      if (e->receiver == receiver) e->removed = true;
    Prune();
  }

  // Removes one subscription; false when it was already gone.
  bool Unsubscribe(SubscriptionId id) {
    bool found = false;
    for (auto& e : entries_)
      if (e->id == id && !e->removed) e->removed = found = true;
    Prune();
    return found;
  }

  void Raise(Args... args) {
    ++raising_;
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->removed) continue;
      if (e->watchesLife && e->life.expired()) {
        e->removed = true;
        continue;
      }
      e->handler(args...);
    }
    --raising_;
    Prune();
  }

  std::size_t subscriberCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
      return !e->removed && !(e->watchesLife && e->life.expired());
    }));
  }

  void Clear() {
    for (auto& e : entries_) e->removed = true;
    Prune();
  }

private:
  struct Entry {
    SubscriptionId id = 0;
    const void* receiver = nullptr;
    Handler handler;
    std::weak_ptr<LifetimeToken> life;
    bool watchesLife = false;
    bool removed = false;
  };

  void Prune() {
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  SubscriptionId nextId_ = 1;
  int raising_ = 0;
};

}  // namespace engine
