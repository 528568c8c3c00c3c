/*
 * Gives a component its switch, delayed calls and message handlers, passing routines and enabled
 * changes on to its object's world.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

void Component::enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before the component is attached there is no world to tell, so just the flag changes.
  if (object_) world().ComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) { world().StopRoutine(handle); }

void Component::StopAllRoutines() { world().StopAllRoutines(*this); }

namespace {
// Taken by value, so the coroutine frame owns the action across the wait.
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
