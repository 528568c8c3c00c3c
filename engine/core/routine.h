#pragma once
// Routines: C++20 coroutines that the world resumes at the frame stages given
// by what they await. A routine is started by a component and belongs to it:
// when the component is destroyed its routines are destroyed too (their locals
// with them) and never resumed again.
//
//   engine::Routine Flash() {
//     outline.enabled(true);
//     co_await engine::Seconds{0.2f};   // scaled time: frozen while time scale is 0
//     outline.enabled(false);
//   }
//   StartRoutine(Flash());              // the first step runs inside this call

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class World;
class Component;
struct RoutineSlot;

enum class RoutineWait { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

class Routine {
public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineSlot* slot = nullptr;
    coro::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one (its first step at
  // once) and continues when it has ended.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> parent) {
      child.promise().slot = parent.promise().slot;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const noexcept {}
    ~NestedAwaiter() {
      if (child) child.destroy();
    }
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{release()}; }

private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What the world keeps of one started routine.
struct RoutineSlot {
  World* world = nullptr;
  Component* owner = nullptr;
  Routine::Handle top;
  coro::coroutine_handle<> resumePoint;
  RoutineWait wait = RoutineWait::None;
  std::uint64_t eligibleFrame = 0;
  double wakeTime = 0.0;
  std::function<bool()> until;
  bool running = false;
  bool finished = false;
  bool cancelled = false;

  // Records what the innermost routine waits for; called by the awaitables.
  void Suspend(coro::coroutine_handle<> at, RoutineWait kind, double wake = 0.0, std::function<bool()> predicate = {});
};

// A handle to a started routine, for stopping it early.
class RoutineHandle {
public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineSlot> slot) : slot_(std::move(slot)) {}
  // True while the routine has neither ended nor been stopped.
  bool running() const;
  const std::weak_ptr<RoutineSlot>& slot() const { return slot_; }

private:
  std::weak_ptr<RoutineSlot> slot_;
};

namespace routine_detail {
template <class P>
RoutineSlot& SlotOf(coro::coroutine_handle<P> h) {
  return *h.promise().slot;
}
double GameTimeOf(const RoutineSlot& slot);
double RealTimeOf(const RoutineSlot& slot);
}  // namespace routine_detail

// Resumes in the next frame's routine stage.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> h) {
    routine_detail::SlotOf(h).Suspend(h, RoutineWait::NextFrame);
  }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled time have passed (never while the time scale is 0).
struct Seconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> h) {
    auto& slot = routine_detail::SlotOf(h);
    slot.Suspend(h, RoutineWait::Seconds, routine_detail::GameTimeOf(slot) + seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of real time have passed, whatever the time scale.
struct RealSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> h) {
    auto& slot = routine_detail::SlotOf(h);
    slot.Suspend(h, RoutineWait::RealSeconds, routine_detail::RealTimeOf(slot) + seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after drawing.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> h) {
    routine_detail::SlotOf(h).Suspend(h, RoutineWait::EndOfFrame);
  }
  void await_resume() const noexcept {}
};

// Goes on at once if the predicate already holds, else checks it in each
// frame's routine stage.
struct Until {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  template <class P>
  void await_suspend(coro::coroutine_handle<P> h) {
    routine_detail::SlotOf(h).Suspend(h, RoutineWait::Until, 0.0, predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
