#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads empty once
// its target is destroyed; it never keeps anything alive.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/lifetime.h"

namespace engine {

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target_) life_ = target_->lifetime();
  }
  Ref(T& target) : Ref(&target) {}

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : target_(other.get()) {
    if (target_) life_ = other.lifetimeWatch();
  }

  T* get() const { return life_.expired() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  void reset() {
    target_ = nullptr;
    life_.reset();
  }

  const std::weak_ptr<LifetimeToken>& lifetimeWatch() const { return life_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
  T* target_ = nullptr;
  std::weak_ptr<LifetimeToken> life_;
};

}  // namespace engine
