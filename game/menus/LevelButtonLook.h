#pragma once
// What a level button shows of its level besides its number: the stars
// earned there, and a lock mark while the level cannot be played yet. The
// menu controller fills it in once it has sorted and locked the buttons.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/progress/PlayerStatsManager.h"

namespace engine {
class Image;
class SceneObject;
struct Sprite;
}  // namespace engine

namespace Menu {

class LevelButtonLook : public engine::Component {
public:
  // Star 1 to 3 of the level.
  std::vector<engine::Ref<engine::Image>> starSlots;
  // Shown while the level is locked, in place of the stars.
  engine::Ref<engine::SceneObject> lockMark;

  template <class V>
  void Fields(V& v) {
    v("starSlots", starSlots);
    v("lockMark", lockMark);
  }

  void Show(const Global::PlayerStatsManager::StarFlags& earned, bool unlocked, const engine::Sprite* starGrey,
            const engine::Sprite* starYellow);
};

}  // namespace Menu
