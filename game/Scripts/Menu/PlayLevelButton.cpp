/*
 * Forwards a press to LaunchLevel with the index content set on the button.
 */
#include "game/Scripts/Menu/PlayLevelButton.h"

#include "game/Scripts/Global/LevelLaunch.h"

namespace Menu {

void PlayLevelButton::Play() { LaunchLevel(levelIndex); }

}  // namespace Menu
