/*
 * Turns the loading label into a refusal message and reveals the way back to the menu; a label or
 * panel that is not set is skipped.
 */
#include "game/shell/LoadingScreen.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/shell/SceneTransitionManager.h"

void LoadingScreen::ShowRefusal(const std::string& sceneName, const std::string& why) {
  _refused = true;
  // An empty reason becomes "See the log.", so the second line is never blank.
  if (engine::Text* text = message.get())
    text->text = "\"" + sceneName + "\" could not be opened.\n" + (why.empty() ? std::string("See the log.") : why);
  if (engine::SceneObject* panel = refusedPanel.get()) panel->active(true);
}

void LoadingScreen::BackToMenu() {
  SceneTransitionManager* transitions = SceneTransitionManager::instance.get();
  if (!transitions) {
    engine::Log::Warning("SceneTransitionManager instance is null!");
    return;
  }
  transitions->GoToScene(MenuScene);
}
