#pragma once
// What the platform tells the running game beyond pointer input: the player
// asked to go back (Escape on a keyboard, a phone's back button), and the
// window lost or regained the player's focus. The window raises them; the
// world holds one as a service for components to listen to. One goes the
// other way: the game asks the window to go in or out of fullscreen (a
// button), which the window answers as it answers F11.
//
// Going back is answered by one handler only, the one that began listening
// last and still listens: the panel that opened last closes first. Each
// listens while the Subscription returned for it lives.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/subscription.h"

namespace engine {

class AppSignals {
public:
  Event<> focusLost;
  Event<> focusGained;
  Event<> fullscreenToggleRequested;

  // Puts the handler on top.
  Subscription ListenForBack(std::function<void()> handler) {
    Prune();
    auto entry = std::make_shared<BackHandler>();
    entry->handler = std::move(handler);
    backHandlers_.push_back(entry);
    return Subscription(std::weak_ptr<SubscriptionState>(entry));
  }
  // Runs the top handler; false when none listens.
  bool Back() {
    Prune();
    if (backHandlers_.empty()) return false;
    // Held: the handler may close its panel, which stops its listening.
    const auto top = backHandlers_.back();
    top->handler();
    return true;
  }
  std::size_t backListenerCount() {
    Prune();
    return backHandlers_.size();
  }

private:
  struct BackHandler : SubscriptionState {
    std::function<void()> handler;
  };
  void Prune() {
    std::erase_if(backHandlers_, [](const auto& h) { return h->removed; });
  }
  std::vector<std::shared_ptr<BackHandler>> backHandlers_;
};

}  // namespace engine
