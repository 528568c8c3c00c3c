#pragma once
// The world's routines: starts them, resumes each at the frame stage its wait
// names, and stops them with their owner. Resuming a routine is user code, so
// it runs inside the world's callback count.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
class World;

class RoutineScheduler {
public:
  RoutineScheduler(World& world, int& callbackDepth) : world_(world), callbackDepth_(callbackDepth) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine's first step at once; an invalid handle when the owner
  // is gone or the routine is empty.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(Component& owner);

  // Resumes every routine whose wait is over: at the end of the frame those
  // waiting for it, otherwise the others.
  void ResumeDue(std::uint64_t frame, double time, double realTime, bool endOfFrame);
  // Forgets routines that ended or were stopped.
  void DropEnded();
  // Forgets every routine without resuming it (the world is going away).
  void Clear() { slots_.clear(); }

  // Routines neither ended nor stopped.
  std::size_t count() const;

private:
  void Resume(const std::shared_ptr<RoutineSlot>& slot);
  void Dispose(RoutineSlot& slot);

  World& world_;
  int& callbackDepth_;
  std::vector<std::shared_ptr<RoutineSlot>> slots_;
};

}  // namespace engine
