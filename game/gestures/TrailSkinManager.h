#pragma once
// Dresses the trail on its own object in the skin the player has equipped,
// once, when the level scene's objects are created: width always; the
// skin's colours when it has no material of its own, else its material (on
// the trail's own copy), with the "_EMISSION" glow and a stretched texture
// for the skin named "Light" only.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Global {
class PlayerStatsManager;
}  // namespace Global

class TrailSkinManager : public engine::Component {
public:
  engine::Ref<Global::PlayerStatsManager> playerStatsManager;

  void OnCreate() override;
};
