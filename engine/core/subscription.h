#pragma once
// A handle that keeps a registration (a stage hook, an event handler) for as
// long as it lives: destroying or resetting it removes the registration, so
// nothing pairs an add with a remove by hand. It may outlive what it
// registered with; it then does nothing.
//
//   class Mixer {
//     engine::Subscription onVolume_ = Listener::volumeChanged().Subscribe([this](float v) { Apply(v); });
//   };

#include <memory>
#include <utility>

namespace engine {

// What a registration shares with its handle.
struct SubscriptionState {
  bool removed = false;
};

class [[nodiscard]] Subscription {
public:
  Subscription() = default;
  explicit Subscription(std::weak_ptr<SubscriptionState> state) : state_(std::move(state)) {}
  ~Subscription() { Reset(); }
  Subscription(Subscription&& other) noexcept : state_(std::exchange(other.state_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      state_ = std::exchange(other.state_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Removes the registration now; safe to call again.
  void Reset() {
    if (auto state = state_.lock()) state->removed = true;
    state_.reset();
  }
  // True while the registration is in place.
  bool active() const {
    auto state = state_.lock();
    return state && !state->removed;
  }

private:
  std::weak_ptr<SubscriptionState> state_;
};

}  // namespace engine
