#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

SceneNode& Component::node() const { return object_->node(); }
World& Component::world() const { return object_->world(); }

void Component::enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) world().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return alive() && enabled_ && object_ && object_->activeInTree();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { world().StopRoutine(handle); }

void Component::StopAllRoutines() { world().StopAllRoutines(*this); }

namespace {
Routine InvokeAfter(std::function<void()> action, float seconds) {
  co_await Seconds{seconds};
  action();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> action, float seconds) {
  return StartRoutine(InvokeAfter(std::move(action), seconds));
}

void Component::OnMessage(std::string name, std::function<void(const MessageValue&)> handler) {
  messageHandlers_.push_back({std::move(name), std::move(handler)});
}

}  // namespace engine
