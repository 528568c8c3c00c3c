#pragma once
// The game asking the program to end, as a menu's Quit control does. The app
// registers one as a world service and stops after the frame in which it was
// asked, saving and closing as on any other stop.

namespace engine {

class QuitRequest {
public:
  void Request() { requested_ = true; }
  bool requested() const { return requested_; }

private:
  bool requested_ = false;
};

}  // namespace engine
