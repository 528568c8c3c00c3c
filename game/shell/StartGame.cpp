#include "game/shell/StartGame.h"

#include "engine/core/log.h"
#include "game/shell/LevelLaunch.h"
#include "game/shell/SceneTransitionManager.h"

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
