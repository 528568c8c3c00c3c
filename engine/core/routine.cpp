#include "engine/core/routine.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) return promise.continuation;
  if (promise.slot) promise.slot->finished = true;
  return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the frame loop and the routine's owner go on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}

void RoutineSlot::Suspend(coro::coroutine_handle<> at, RoutineWait kind, double wake, std::function<bool()> predicate) {
  resumePoint = at;
  wait = kind;
  wakeTime = wake;
  until = std::move(predicate);
  const std::uint64_t frame = world->time().frameCount();
  if (kind == RoutineWait::EndOfFrame) {
    const bool beforeEnd = world->inFrame() && world->stage() < FrameStage::EndOfFrame;
    eligibleFrame = beforeEnd ? frame : frame + 1;
  } else {
    // Every other wait resumes in a later frame than the one it began in.
    eligibleFrame = frame + 1;
  }
}

bool RoutineHandle::running() const {
  auto s = slot_.lock();
  return s && s->top && !s->finished && !s->cancelled;
}

namespace routine_detail {
double GameTimeOf(const RoutineSlot& slot) { return slot.world->time().time(); }
double RealTimeOf(const RoutineSlot& slot) { return slot.world->time().realTime(); }
}  // namespace routine_detail

}  // namespace engine
