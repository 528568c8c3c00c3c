#include "game/Scripts/Global/StartGame.h"

#include "engine/core/log.h"
#include "game/Scripts/Global/LevelLaunch.h"
#include "game/Scripts/Global/SceneTransitionManager.h"

void StartGame::OnStart() {
  if (!SceneTransitionManager::instance) {
    engine::Log::Error("StartGame: no SceneTransitionManager, the game stays in the boot scene");
    return;
  }
  // A level asked for on the command line that cannot start leaves the game
  // at the menu, with the reason logged.
  if (bootLevel && LaunchLevel(*bootLevel)) return;
  // The routine runs on the manager, which outlives the boot scene.
  SceneTransitionManager::instance->GoToScene(FirstScene);
}
