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
//
// Every PointerInput that ran its creation hook is listed in Inputs, in
// creation order, until it is freed: the input system delivers to that list
// rather than searching the scenes for every action.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/pointer_action.h"

namespace engine {

class PointerInput : public Component {
  // The list itself; everyone else reads it through Inputs.
  static std::vector<PointerInput*> inputs_;

public:
  // Every PointerInput of every world, from its creation hook until it is freed (a destroyed
  // one stays listed, no longer alive, until its memory goes).
  static const std::vector<PointerInput*>& Inputs;

  ~PointerInput() override;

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

  void OnCreate() override { inputs_.push_back(this); }
  void OnDeactivated() override { lastPosition_.reset(); }

private:
  void SendPosition(Vec2 position);

  std::optional<Vec2> lastPosition_;
};

}  // namespace engine
