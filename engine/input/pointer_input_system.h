#pragma once
// The world's pointer input service. At FrameStage::Input it collects the
// events that its sources have due, hands each to the recorder (if any), then
// delivers them in order as PointerActions: first to every active, enabled
// PointerInput of its world (in creation order), then to the listeners of actions(). Several
// events of one frame (a press and a release, say) are all delivered, in order.
//
// It registers itself as the world's PointerInputSystem service and removes
// itself when destroyed; it must not outlive its world, and sources and the
// recorder must outlive their registration.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/lifetime.h"
#include "engine/core/world.h"
#include "engine/input/pointer_action.h"
#include "engine/input/pointer_source.h"

namespace engine {

class PointerInput;
class PointerRecorder;

class PointerInputSystem {
public:
  explicit PointerInputSystem(World& world);
  ~PointerInputSystem();
  PointerInputSystem(const PointerInputSystem&) = delete;
  PointerInputSystem& operator=(const PointerInputSystem&) = delete;

  // Sources are collected in the order they were added.
  void AddSource(PointerSource& source);

  // Receives every raw event the system takes from its sources, with the
  // frame's unscaled time; nullptr stops recording.
  void SetRecorder(PointerRecorder* recorder) { recorder_ = recorder; }

  // Every delivered action, after the PointerInput components have had it:
  // where the UI layer routes presses, releases and clicks to widgets.
  Event<const PointerAction&>& actions() { return actions_; }

private:
  void RunInput();
  void Deliver(const PointerAction& action);

  World& world_;
  Subscription hook_;
  std::vector<PointerSource*> sources_;
  PointerRecorder* recorder_ = nullptr;
  Event<const PointerAction&> actions_;
  // One action's receivers; kept to reuse its storage.
  std::vector<std::pair<std::weak_ptr<LifetimeToken>, PointerInput*>> targets_;
};

}  // namespace engine
