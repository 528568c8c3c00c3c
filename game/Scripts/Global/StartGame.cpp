#include "game/Scripts/Global/StartGame.h"

#include "engine/core/log.h"
#include "game/Scripts/Global/SceneTransitionManager.h"

void StartGame::OnStart() {
  if (!SceneTransitionManager::instance) {
    engine::Log::Error("StartGame: no SceneTransitionManager, the game stays in the boot scene");
    return;
  }
  // The routine runs on the manager, which outlives the boot scene.
  SceneTransitionManager::instance->GoToScene(FirstScene);
}
