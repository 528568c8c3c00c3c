#pragma once
// The short notice shown to the player when the progress could not be saved:
// a banner across the top of the screen, over every other panel, for a few
// seconds of real time (it goes on counting while the game is paused). The
// game goes on; the log has the details and the program's exit status says
// that a save was lost.

#include "engine/core/component.h"

namespace engine {
class World;
}  // namespace engine

namespace Global {

class SaveFailureNotice : public engine::Component {
public:
  static constexpr const char* kText = "Your progress could not be saved.";
  static constexpr float kSeconds = 5.0f;

  // Puts the banner up, kept across scene changes until its time is over.
  static SaveFailureNotice& Show(engine::World& world);

  void OnUpdate() override;

private:
  float _shownFor = 0.0f;
};

}  // namespace Global
