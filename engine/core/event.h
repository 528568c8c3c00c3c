#pragma once
// Event<Args...>: a class-wide event. Handlers are subscribed per receiver and
// raised in subscription order. Subscribing or unsubscribing during a raise is
// safe: a handler removed during a raise is not called afterwards, one added
// during a raise is first called by the next raise. A receiver that has a
// lifetime (scene objects, components) is skipped once it is destroyed.

#include <algorithm>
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

  template <class Receiver>
  void Subscribe(const Receiver* receiver, Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->receiver = receiver;
    entry->handler = std::move(handler);
    if constexpr (std::is_base_of_v<HasLifetime, Receiver>) {
      entry->life = receiver->lifetime();
      entry->watchesLife = true;
    }
    entries_.push_back(std::move(entry));
  }

  // Removes every handler of `receiver`.
  void Unsubscribe(const void* receiver) {
    for (auto& e : entries_)
      if (e->receiver == receiver) e->removed = true;
    Prune();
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
  int raising_ = 0;
};

}  // namespace engine
