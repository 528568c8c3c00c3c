#pragma once
// Event<Args...>: a class-wide event. Handlers are raised in subscription
// order; each stays subscribed while the Subscription returned for it lives.
// Subscribing or unsubscribing during a raise is safe: a handler removed
// during a raise is not called afterwards, one added during a raise is first
// called by the next raise. A handler given a receiver that has a lifetime
// (scene objects, components) is also skipped once the receiver is destroyed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/subscription.h"

namespace engine {

template <class... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;

  Subscription Subscribe(Handler handler) { return Add(std::move(handler), {}, false); }
  template <class Receiver>
  Subscription Subscribe(const Receiver* receiver, Handler handler) {
    if constexpr (std::is_base_of_v<HasLifetime, Receiver>) {
      if (receiver) return Add(std::move(handler), receiver->lifetime(), true);
    }
    return Add(std::move(handler), {}, false);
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
  struct Entry : SubscriptionState {
    Handler handler;
    std::weak_ptr<LifetimeToken> life;
    bool watchesLife = false;
  };

  Subscription Add(Handler handler, std::weak_ptr<LifetimeToken> life, bool watchesLife) {
    Prune();
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    entry->life = std::move(life);
    entry->watchesLife = watchesLife;
    entries_.push_back(entry);
    return Subscription(std::weak_ptr<SubscriptionState>(entry));
  }

  void Prune() {
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  int raising_ = 0;
};

}  // namespace engine
