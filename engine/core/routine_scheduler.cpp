/*
 * Runs coroutines through a list of shared slots. Starting one registers its slot and runs the
 * first step; later passes resume the slots whose recorded wait is over, and disposal destroys the
 * coroutine frame. An empty top marks a slot as dead until DropEnded removes it. Resumed code may
 * start or stop routines, so loops walk a copy of the list.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/callback_scope.h"
#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!owner.alive() || !routine.valid()) return {};
  auto slot = std::make_shared<RoutineSlot>();
  slot->world = &world_;
  slot->owner = &owner;
  slot->top = routine.release();
  slot->top.promise().slot = slot.get();
  slot->resumePoint = slot->top;
  // Listed and counted before the first step runs, so that step can already stop its owner's
  // routines, this one included.
  slots_.push_back(slot);
  ++owner.routineCount_;
  RoutineHandle handle(slot);
  Resume(slot);
  return handle;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineSlot>& slot) {
  {
    CallbackScope scope(callbackDepth_);
    slot->running = true;
    slot->wait = RoutineWait::None;
    // This may resume a nested routine; when that ends, its final awaiter continues the awaiting
    // one within the same call.
    slot->resumePoint.resume();
    slot->running = false;
  }
  if (slot->finished || slot->cancelled) Dispose(*slot);
}

void RoutineScheduler::Dispose(RoutineSlot& slot) {
  // A frame cannot be destroyed while it is executing, so a routine that stops itself is only
  // marked; Resume disposes of it once control returns.
  if (slot.running) {
    slot.cancelled = true;
    return;
  }
  if (!slot.top) return;
  auto top = slot.top;
  // Cleared before the destroy, so destructors of the routine's locals that stop it again find
  // nothing left to do.
  slot.top = {};
  slot.cancelled = true;
  if (slot.owner) --slot.owner->routineCount_;
  CallbackScope scope(callbackDepth_);
  top.destroy();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto slot = handle.slot().lock()) Dispose(*slot);
}

void RoutineScheduler::StopAll(Component& owner) {
  if (owner.routineCount_ == 0) return;
  const auto snapshot = slots_;
  for (const auto& slot : snapshot)
    if (slot->owner == &owner && slot->top) Dispose(*slot);
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->top && !s->cancelled; }));
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, double time, double realTime, bool endOfFrame) {
  const auto snapshot = slots_;
  for (const auto& slot : snapshot) {
    // Checked at each turn because a routine resumed earlier in this pass may have stopped this
    // one.
    if (!slot->top || slot->running || slot->cancelled || slot->finished) continue;
    bool due = false;
    switch (slot->wait) {
      case RoutineWait::EndOfFrame: due = endOfFrame && frame >= slot->eligibleFrame; break;
      case RoutineWait::NextFrame: due = !endOfFrame && frame >= slot->eligibleFrame; break;
      case RoutineWait::Seconds:
        due = !endOfFrame && frame >= slot->eligibleFrame && time + kTimeEpsilon >= slot->wakeTime;
        break;
      case RoutineWait::RealSeconds:
        due = !endOfFrame && frame >= slot->eligibleFrame && realTime + kTimeEpsilon >= slot->wakeTime;
        break;
      case RoutineWait::Until: due = !endOfFrame && frame >= slot->eligibleFrame && slot->until(); break;
      case RoutineWait::None: break;
    }
    if (due) Resume(slot);
  }
  DropEnded();
}

void RoutineScheduler::DropEnded() {
  std::erase_if(slots_, [](const auto& s) { return !s->top; });
}

}  // namespace engine
