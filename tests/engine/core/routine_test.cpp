/*
 * Exercises coroutine routines in a headless world: how they start, when their waits resume and
 * what ends them. The routines write to a journal that the test compares after stepping a known
 * number of frames, so entries with a frame number prove when a step ran. LocalGuard adds an entry
 * when a coroutine's locals are torn down. The tests declare the journal before the world, so it
 * is destroyed after the world and a routine still alive at teardown can write to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/routine.h"
#include "engine/testing/headless_world.h"
#include "recorder.h"

namespace {

using coretest::Journal;
using coretest::Only;
using engine::Routine;

struct Host : engine::Component {};

// Notes when its locals are destroyed, to show a cancelled routine cleans up.
struct LocalGuard {
  Journal* j;
  std::string name;
  ~LocalGuard() { j->push_back(name + " locals gone"); }
};

// The coroutine keeps j and w as references, so both must outlive the routine.
Routine Steps(Journal& j, engine::World& w) {
  j.push_back("step 1 @" + std::to_string(w.time().frameCount()));
  co_await engine::NextFrame{};
  j.push_back("step 2 @" + std::to_string(w.time().frameCount()));
  co_await engine::NextFrame{};
  j.push_back("step 3 @" + std::to_string(w.time().frameCount()));
}

TEST(Routine, FirstStepRunsAtOnceThenOnePerFrame) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& host = w.Create().Attach<Host>();
  // Step 1 runs inside this call, before any frame, hence @0.
  auto handle = host.StartRoutine(Steps(j, w.world()));
  EXPECT_EQ(j, Journal{"step 1 @0"});
  EXPECT_TRUE(handle.running());
  // One frame more than the two waits need, to show that nothing is left to run.
  w.StepFrames(3);
  EXPECT_EQ(j, (Journal{"step 1 @0", "step 2 @1", "step 3 @2"}));
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(w.world().routineCount(), 0u);
}

Routine WaitScaled(Journal& j, engine::World& w, float s) {
  co_await engine::Seconds{s};
  j.push_back("scaled @" + std::to_string(w.time().frameCount()));
}
Routine WaitReal(Journal& j, engine::World& w, float s) {
  co_await engine::RealSeconds{s};
  j.push_back("real @" + std::to_string(w.time().frameCount()));
}

TEST(Routine, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
  Journal j;
  engine::testing::HeadlessWorld w(1, 0.1);
  auto& host = w.Create().Attach<Host>();
  host.StartRoutine(WaitScaled(j, w.world(), 0.3f));
  host.StartRoutine(WaitReal(j, w.world(), 0.3f));
  w.world().time().timeScale(0.0f);
  w.StepFrames(10);
  // Three frames of 0.1 s cover the real 0.3 s, while the scaled clock has not moved at all.
  EXPECT_EQ(j, Journal{"real @3"});
  w.world().time().timeScale(1.0f);
  // The scaled wait starts to count only now: 10 frozen frames plus 3 gives @13.
  w.StepFrames(3);
  EXPECT_EQ(j, (Journal{"real @3", "scaled @13"}));
}

Routine EndThenNext(Journal& j, engine::World& w) {
  co_await engine::EndOfFrame{};
  j.push_back(std::string("end-of-frame in ") + std::string(engine::FrameStageName(w.stage())) + " @" +
              std::to_string(w.time().frameCount()));
  // A second wait for the same stage resumes one frame later, not again in this one.
  co_await engine::EndOfFrame{};
  j.push_back("again @" + std::to_string(w.time().frameCount()));
}

TEST(Routine, EndOfFrameResumesAfterUpdatesOfTheSameFrame) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& r = w.Create().Attach<coretest::Recorder>(j, "r");
  r.onUpdate = [&](coretest::Recorder& self) {
    if (w.frame() == 1) self.StartRoutine(EndThenNext(j, w.world()));
  };
  w.StepFrames(2);
  // The suffix filter drops the recorder's own entries, such as r:update.
  EXPECT_EQ(Only(j, "@1"), Journal{"end-of-frame in EndOfFrame @1"});
  EXPECT_EQ(Only(j, "@2"), Journal{"again @2"});
}

// flag is a reference so that the predicate sees later changes; a copy would keep its first value.
Routine UntilFlag(Journal& j, const bool& flag) {
  co_await engine::Until{[&] { return flag; }};
  j.push_back("flag seen");
}

TEST(Routine, UntilChecksItsPredicateEachFrame) {
  Journal j;
  engine::testing::HeadlessWorld w;
  bool flag = true;
  auto& host = w.Create().Attach<Host>();
  host.StartRoutine(UntilFlag(j, flag));  // already true: no wait
  EXPECT_EQ(j, Journal{"flag seen"});
  flag = false;
  host.StartRoutine(UntilFlag(j, flag));
  w.StepFrames(3);
  EXPECT_EQ(j.size(), 1u);
  flag = true;
  w.StepFrames(1);
  EXPECT_EQ(j.size(), 2u);
}

Routine Inner(Journal& j) {
  j.push_back("inner begins");
  co_await engine::NextFrame{};
  j.push_back("inner ends");
}
Routine Outer(Journal& j) {
  j.push_back("outer begins");
  // Awaiting starts Inner at once, and when Inner ends, Outer goes on in the same frame. So frame
  // 1 both ends the first Inner and begins the second.
  co_await Inner(j);
  j.push_back("outer goes on");
  co_await Inner(j);
  j.push_back("outer ends");
}

TEST(Routine, AwaitingANestedRoutineWaitsForItsEnd) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& host = w.Create().Attach<Host>();
  host.StartRoutine(Outer(j));
  EXPECT_EQ(j, (Journal{"outer begins", "inner begins"}));
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"outer begins", "inner begins", "inner ends", "outer goes on", "inner begins"}));
  w.StepFrames(1);
  EXPECT_EQ(j.back(), "outer ends");
}

// name is taken by value so that the coroutine owns it: the string made from a caller's literal is
// gone once the starting statement ends.
Routine Guarded(Journal& j, std::string name) {
  LocalGuard guard{&j, name};
  // The loop has no exit, so the guard fires only when the routine is ended from outside.
  for (;;) {
    co_await engine::NextFrame{};
    j.push_back(name + " tick");
  }
}
Routine NestedGuarded(Journal& j) {
  LocalGuard guard{&j, "outer"};
  co_await Guarded(j, "inner");
}

TEST(Routine, DestroyingTheOwnerEndsItsRoutinesAndTheirLocals) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  auto& host = o.Attach<Host>();
  host.StartRoutine(Guarded(j, "plain"));
  host.StartRoutine(NestedGuarded(j));
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"plain tick", "inner tick"}));
  w.world().Destroy(o);
  // Still two entries: Destroy by itself ends no routine.
  EXPECT_EQ(j.size(), 2u);
  w.StepFrames(1);  // ticks once more, then the end of the frame takes it
  EXPECT_EQ(j, (Journal{"plain tick", "inner tick", "plain tick", "inner tick", "plain locals gone",
                        "inner locals gone", "outer locals gone"}));
  w.StepFrames(3);
  EXPECT_EQ(j.size(), 7u);
  EXPECT_EQ(w.world().routineCount(), 0u);
}

struct SelfDestroyer : engine::Component {
  Journal* j = nullptr;
  int value = 42;
  Routine Run() {
    LocalGuard guard{j, "self"};
    co_await engine::NextFrame{};
    // The current step runs on to its next co_await and reads value on the way, so the component
    // must stay readable until then. The entry after that wait must not appear.
    world().DestroyNow(object());
    j->push_back("value still " + std::to_string(value));  // this step finishes
    co_await engine::NextFrame{};
    j->push_back("resumed after owner gone");
  }
};

TEST(Routine, RoutineThatDestroysItsOwnerIsNeverResumedAgain) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& s = w.Create().Attach<SelfDestroyer>();
  // Set before Run starts, because its first step copies the pointer into the guard.
  s.j = &j;
  s.StartRoutine(s.Run());
  w.StepFrames(4);
  EXPECT_EQ(j, (Journal{"value still 42", "self locals gone"}));
}

TEST(Routine, StopAndHideEndRoutines) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  auto& host = o.Attach<Host>();
  auto a = host.StartRoutine(Guarded(j, "a"));
  host.StartRoutine(Guarded(j, "b"));
  // Stopping destroys the routine's locals before the call returns.
  host.StopRoutine(a);
  EXPECT_EQ(j, Journal{"a locals gone"});
  EXPECT_FALSE(a.running());
  // Deactivating the object tears b down, locals included, rather than merely pausing it.
  o.active(false);
  EXPECT_EQ(j.back(), "b locals gone");
  w.StepFrames(2);
  EXPECT_EQ(j.size(), 2u);
}

TEST(Routine, InvokeCallsOnceAfterScaledDelayUnlessOwnerIsGone) {
  Journal j;
  engine::testing::HeadlessWorld w(1, 0.1);
  auto& a = w.Create().Attach<Host>();
  auto& bObject = w.Create();
  auto& b = bObject.Attach<Host>();
  // Frame times run 0.1, 0.2, 0.3, so a delay of 0.25 s has first passed in frame 3.
  a.Invoke([&] { j.push_back("a @" + std::to_string(w.frame())); }, 0.25f);
  b.Invoke([&] { j.push_back("b"); }, 0.25f);
  w.world().DestroyNow(bObject);
  w.StepFrames(6);
  EXPECT_EQ(j, Journal{"a @3"});
}

Routine Throws(Journal& j) {
  j.push_back("before");
  co_await engine::NextFrame{};
  throw std::runtime_error("boom");
}

TEST(Routine, ExceptionEndsOnlyThatRoutineWithAnError) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& host = w.Create().Attach<Host>();
  host.StartRoutine(Throws(j));
  // The throw happens in frame 1. StepFrames still returns normally, and the failure shows in the
  // log and in the routine count.
  w.StepFrames(2);
  EXPECT_TRUE(w.log().Contains(engine::LogLevel::Error, "Routine ended by an exception: boom"));
  EXPECT_EQ(w.world().routineCount(), 0u);
}

}  // namespace
