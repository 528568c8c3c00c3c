/*
 * Checks everything a level start needs before it changes anything, so a refused launch leaves the
 * progress store and the scene as they were.
 */
#include "game/shell/LevelLaunch.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/SceneTransitionManager.h"

bool LaunchLevel(int levelIndex) {
  auto* stats = Global::PlayerStatsManager::instance.get();
  auto* transitions = SceneTransitionManager::instance.get();
  if (!stats || !transitions) {
    engine::Log::Error(
        fmt::format("Level {} cannot start: no progress store or no scene transition manager", levelIndex));
    return false;
  }
  const LevelComposition* level = stats->GetLevelByIndex(levelIndex);
  if (!level) {
    engine::Log::Error(fmt::format("Level {} is not in the level set", levelIndex));
    return false;
  }
  // Stored before the change of scene is asked for, so the choice is in place when the level scene
  // loads.
  stats->currentLevelToPlay = level;
  transitions->GoToScene("Game");
  return true;
}
