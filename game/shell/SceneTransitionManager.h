#pragma once
// Every change of scene goes the same way: "Loading" goes up, the scene that
// was showing is unloaded, the target is loaded, "Loading" comes down and the
// target becomes the active scene. The manager survives scene changes, so a
// change runs to its end although the scene that asked for it is unloaded on
// the way. Each step waits by polling once per frame, which the time scale
// does not slow, so a change asked from a paused level completes.
//
// One change at a time: asking for another while one runs is ignored with a
// warning. A target scene that is refused leaves "Loading" up, showing why
// (LoadingScreen) with a way back; the next change starts from there.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

class SceneTransitionManager : public engine::Component {
public:
  static constexpr const char* LoadingScene = "Loading";

  static engine::Ref<SceneTransitionManager> instance;

  template <class V>
  void Fields(V&) {}
  template <class V>
  void Methods(V& v) {
    v("GoToScene", &SceneTransitionManager::GoToScene);
  }

  void OnCreate() override;

  // Returns at once; the change happens over the following frames.
  void GoToScene(std::string sceneName);
  bool isTransitioning() const { return _transition.running(); }

  engine::Routine Transition(std::string sceneName);

private:
  // Leaves "Loading" up, active, showing why `sceneName` was refused.
  void ShowRefusal(const std::string& sceneName, const std::string& why);

  std::string _targetScene;
  std::shared_ptr<engine::SceneOperation> _loadingLoad;
  std::shared_ptr<engine::SceneOperation> _previousUnload;
  std::shared_ptr<engine::SceneOperation> _targetLoad;
  std::shared_ptr<engine::SceneOperation> _loadingUnload;
  engine::RoutineHandle _transition;
};
