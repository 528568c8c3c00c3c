/*
 * Shows either the star slots or the lock mark, depending on `unlocked`, and skips references that
 * are not set.
 */
#include "game/menus/LevelButtonLook.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace Menu {

void LevelButtonLook::Show(const Global::PlayerStatsManager::StarFlags& earned, bool unlocked,
                           const engine::Sprite* starGrey, const engine::Sprite* starYellow) {
  for (std::size_t k = 0; k < starSlots.size(); ++k) {
    engine::Image* slot = starSlots[k].get();
    if (!slot) continue;
    slot->object().active(unlocked);
    // A slot beyond the end of `earned` counts as not earned.
    slot->sprite = k < earned.size() && earned[k] ? starYellow : starGrey;
  }
  if (lockMark) lockMark->active(!unlocked);
}

}  // namespace Menu
