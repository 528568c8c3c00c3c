#pragma once
// What the platform tells the running game beyond pointer input: the player
// asked to go back (Escape on a keyboard, a phone's back button), and the
// window lost or regained the player's focus. The window raises them; the
// world holds one as a service for components to listen to.
//
// Going back is answered by one handler only, the one enabled last that is
// still listening: the panel that opened last closes first.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class AppSignals {
public:
  Event<> focusLost;
  Event<> focusGained;

  // Puts `owner`'s back handler on top (moving it there if it was listening).
  void ListenForBack(const void* owner, std::function<void()> handler) {
    StopListeningForBack(owner);
    backHandlers_.push_back({owner, std::move(handler)});
  }
  void StopListeningForBack(const void* owner) {
    std::erase_if(backHandlers_, [owner](const BackHandler& h) { return h.owner == owner; });
  }
  // Runs the top handler; false when none listens.
  bool Back() {
    if (backHandlers_.empty()) return false;
    // A copy: the handler may close its panel, which stops its listening.
    const auto handler = backHandlers_.back().handler;
    handler();
    return true;
  }
  std::size_t backListenerCount() const { return backHandlers_.size(); }

private:
  struct BackHandler {
    const void* owner;
    std::function<void()> handler;
  };
  std::vector<BackHandler> backHandlers_;
};

}  // namespace engine
