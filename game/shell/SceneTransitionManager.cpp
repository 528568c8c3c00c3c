#include "game/shell/SceneTransitionManager.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "game/shell/LoadingScreen.h"

engine::Ref<SceneTransitionManager> SceneTransitionManager::instance;

void SceneTransitionManager::ShowRefusal(const std::string& sceneName, const std::string& why) {
  engine::Log::Error(
      fmt::format("SceneTransitionManager: scene \"{}\" was refused; \"{}\" stays up", sceneName, LoadingScene));
  engine::World& w = world();
  if (engine::Scene* loading = w.FindScene(LoadingScene)) {
    w.MakeSceneActive(*loading);
    for (engine::SceneObject* root : loading->rootObjects())
      if (auto* screen = root->FindInChildren<LoadingScreen>(true)) {
        screen->ShowRefusal(sceneName, why);
        return;
      }
  }
}

namespace {

// An operation that could not be started (none returned) has nothing to wait
// for; the world has already said why.
engine::Routine WaitUntilDone(std::shared_ptr<engine::SceneOperation> operation) {
  while (operation && !operation->isDone()) co_await engine::NextFrame{};
}

}  // namespace

void SceneTransitionManager::OnCreate() {
  if (!engine::ClaimSingleInstance(instance, *this)) return;
  world().KeepAcrossScenes(object());
}

void SceneTransitionManager::GoToScene(std::string sceneName) {
  if (isTransitioning()) {
    engine::Log::Warning(
        fmt::format("GoToScene(\"{}\") ignored: a transition to \"{}\" is running", sceneName, _targetScene));
    return;
  }
  _transition = StartRoutine(Transition(std::move(sceneName)));
}

engine::Routine SceneTransitionManager::Transition(std::string sceneName) {
  engine::World& w = world();
  _targetScene = sceneName;

  // After a refused scene "Loading" is all that shows, and already up.
  const engine::Scene* showing = w.activeScene();
  const bool stranded = showing && showing->name() == LoadingScene;
  _loadingLoad = nullptr;
  _previousUnload = nullptr;
  if (!stranded) {
    _loadingLoad = w.BeginLoadScene(LoadingScene);
    co_await WaitUntilDone(_loadingLoad);

    // Loading "Loading" left the active scene alone, so this is the scene that
    // was showing when the change was asked for.
    if (engine::Scene* previous = w.activeScene()) _previousUnload = w.BeginUnloadScene(previous->name());
  }

  // Asked in the same frame as the unload: the world carries operations out
  // in the order asked, so the old scene is gone before the new one is
  // built, a frame pair sooner than waiting between them.
  _targetLoad = w.BeginLoadScene(sceneName);
  co_await WaitUntilDone(_previousUnload);
  co_await WaitUntilDone(_targetLoad);
  if (!_targetLoad || _targetLoad->failed()) {
    // The player stays on "Loading", which says why and offers the way back.
    ShowRefusal(sceneName, _targetLoad ? _targetLoad->refusal() : "there is no such scene");
    co_return;
  }

  // The overlay goes from view as its unload is asked for, so the frames
  // drawn while the unload completes show the target alone.
  if (engine::Scene* loading = w.FindScene(LoadingScene))
    for (engine::SceneObject* root : loading->rootObjects()) root->active(false);
  _loadingUnload = w.BeginUnloadScene(LoadingScene);
  co_await WaitUntilDone(_loadingUnload);

  engine::Scene* target = w.FindScene(sceneName);
  if (target && w.MakeSceneActive(*target)) co_return;
  const engine::Scene* active = w.activeScene();
  engine::Log::Error(fmt::format("SceneTransitionManager: scene \"{}\" is not loaded; the active scene stays \"{}\"",
                                 sceneName, active ? active->name() : std::string()));
}
