#include "engine/input/pointer_input_system.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/pointer_input.h"
#include "engine/input/pointer_recorder.h"

namespace engine {

PointerInputSystem::PointerInputSystem(World& world) : world_(world) {
  world_.SetService<PointerInputSystem>(this);
  hook_ = world_.AddStageHook(FrameStage::Input, [this] { RunInput(); });
}

PointerInputSystem::~PointerInputSystem() {
  // Another system may have registered since, so only this one's own entry is cleared.
  if (world_.Service<PointerInputSystem>() == this) world_.SetService<PointerInputSystem>(nullptr);
}

void PointerInputSystem::AddSource(PointerSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void PointerInputSystem::RunInput() {
  const double now = world_.time().unscaledTime();
  std::vector<RawPointerEvent> events;
  for (PointerSource* source : sources_) source->Collect(now, events);
  for (const RawPointerEvent& event : events) {
    if (!std::isfinite(event.windowPosition.x) || !std::isfinite(event.windowPosition.y)) {
      Log::Warning("Pointer event dropped: its position is not finite");
      continue;
    }
    // Recorded in window pixels, before the flip, so a replay passes through the same conversion.
    if (recorder_) recorder_->Record(now, event);
    Deliver(ToPointerAction(event, now, Screen::height()));
  }
}

void PointerInputSystem::Deliver(const PointerAction& action) {
  // Taken per action, so a component created or switched on by an earlier
  // action of this frame receives the later ones; the lifetimes guard against
  // one that a receiver destroys on the way.
  targets_.clear();
  for (PointerInput* input : PointerInput::Inputs)
    if (input->alive() && &input->world() == &world_) targets_.emplace_back(input->lifetime(), input);
  for (auto& [life, input] : targets_)
    if (!life.expired() && input->running()) input->Receive(action);
  actions_.Raise(action);
}

}  // namespace engine
