#pragma once
// Binds the pointer to three actions and sends each to this component's scene
// object as a named message:
//   positionMessage  Vec2: screen pixels, origin bottom-left
//   pressMessage     float button value 1 (the pointer went down)
//   releaseMessage   float button value 0 (the pointer came up)
// A press or release where the pointer stands somewhere else than the last
// position sent is preceded by a position message, so a receiver always knows
// where the pointer went down or came up (a touch has no motion before it).
// An empty message name leaves that action unbound.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/input/pointer_action.h"

namespace engine {

class PointerInput : public Component {
public:
  std::string positionMessage = "OnPointerPosition";
  std::string pressMessage = "OnPointerPress";
  std::string releaseMessage = "OnPointerRelease";
  bool useMouse = true;
  // 1 left, 2 middle, 3 right.
  int mouseButton = 1;
  bool useTouch = true;

  template <class V>
  void Fields(V& v) {
    v("positionMessage", positionMessage);
    v("pressMessage", pressMessage);
    v("releaseMessage", releaseMessage);
    v("useMouse", useMouse);
    v("mouseButton", mouseButton);
    v("useTouch", useTouch);
  }

  // Whether the bindings take this action; scripted actions always are.
  bool Binds(const PointerAction& action) const;
  // Sends the messages for one action, if bound. The input system calls this
  // for every active component; tests may call it directly.
  void Receive(const PointerAction& action);

  void OnDeactivated() override { lastPosition_.reset(); }

private:
  void SendPosition(Vec2 position);

  std::optional<Vec2> lastPosition_;
};

}  // namespace engine
