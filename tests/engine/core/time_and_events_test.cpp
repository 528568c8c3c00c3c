/*
 * Covers the world's clocks, the order of stages within a frame, events and named messages. Hooks
 * and event callbacks live as long as the Subscription returned for them, so the tests keep those
 * handles in variables and drop them to end a callback. Callbacks write to a journal or raise a
 * counter, and the tests compare these after stepping frames, raising events or sending messages.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/frame_order.h"
#include "engine/testing/headless_world.h"
#include "recorder.h"

namespace {

using coretest::Journal;
using coretest::Only;

TEST(Time, ClocksAdvanceByTheFixedStepAndScaleOnlyScaledTime) {
  engine::testing::HeadlessWorld w(1, 0.05);
  auto& t = w.world().time();
  w.StepFrames(4);
  // Four frames of 0.05 s give 0.2. Two at half speed add 0.05 to reach 0.25, and two frozen ones
  // add nothing, while the unscaled clock counts all eight as 0.4.
  EXPECT_NEAR(t.time(), 0.2, 1e-9);
  EXPECT_FLOAT_EQ(t.frameTime(), 0.05f);
  t.timeScale(0.5f);
  w.StepFrames(2);
  EXPECT_NEAR(t.time(), 0.25, 1e-9);
  EXPECT_FLOAT_EQ(t.frameTime(), 0.025f);
  EXPECT_FLOAT_EQ(t.unscaledFrameTime(), 0.05f);
  t.timeScale(0.0f);
  w.StepFrames(2);
  EXPECT_NEAR(t.time(), 0.25, 1e-9);
  EXPECT_EQ(t.frameTime(), 0.0f);
  EXPECT_NEAR(t.unscaledTime(), 0.4, 1e-9);
  EXPECT_NEAR(t.realTime(), 0.4, 1e-9);
  // A negative scale is held at zero, so scaled time cannot run backwards.
  t.timeScale(-3.0f);
  EXPECT_EQ(t.timeScale(), 0.0f);
  EXPECT_EQ(t.frameCount(), 8u);
}

TEST(Time, StepSecondsCountsUnscaledTimeSoAFrozenWorldStillEnds) {
  engine::testing::HeadlessWorld w(1, 0.1);
  w.world().time().timeScale(0.0f);
  w.StepSeconds(1.0);
  EXPECT_EQ(w.frame(), 10u);
}

TEST(FrameOrder, StagesRunInTheDocumentedOrder) {
  Journal j;
  engine::testing::HeadlessWorld w;
  // Holds the handles for the whole test; a dropped handle would end its hook.
  std::vector<engine::Subscription> hooks;
  for (engine::FrameStage stage : engine::kFrameOrder)
    hooks.push_back(
        w.world().AddStageHook(stage, [&j, stage] { j.push_back(std::string(engine::FrameStageName(stage))); }));
  auto& r = w.Create().Attach<coretest::Recorder>(j, "c");
  (void)r;
  // Removes what attaching the recorder wrote, so that only the stepped frame is compared.
  j.clear();
  w.StepFrames(1);
  // The component's own start and update come before the hooks of the same stage.
  EXPECT_EQ(j, (Journal{"Input", "c:start", "Start", "c:update", "Update", "Routines", "Physics", "Draw", "EndOfFrame",
                        "Destruction", "SceneOperations"}));
}

TEST(FrameOrder, AHookRunsWhileItsHandleLivesAndMayEndItselfWhileHooksRun) {
  engine::testing::HeadlessWorld w;
  int calls = 0;
  // Declared ahead of the lambda, which captures it by reference to end its own subscription.
  engine::Subscription hook;
  hook = w.world().AddStageHook(engine::FrameStage::Draw, [&] {
    ++calls;
    hook.Reset();
  });
  int scoped = 0;
  {
    // The handle dies with this block, so the two later frames add nothing and scoped stays at 2.
    const engine::Subscription handle = w.world().AddStageHook(engine::FrameStage::Update, [&] { ++scoped; });
    w.StepFrames(2);
  }
  w.StepFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scoped, 2);
  EXPECT_FALSE(hook.active());
}

struct Listener : engine::Component {};

TEST(Event, RaisesInSubscriptionOrderAndSurvivesChangesDuringARaise) {
  engine::Event<int> event;
  Journal j;
  engine::Subscription a, b, c;
  a = event.Subscribe([&](int v) {
    j.push_back("a" + std::to_string(v));
    b.Reset();                                                                  // not yet reached: skipped
    c = event.Subscribe([&](int x) { j.push_back("c" + std::to_string(x)); });  // next raise
  });
  b = event.Subscribe([&](int v) { j.push_back("b" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(j, Journal{"a1"});
  // Without this, the second raise would note a2 and subscribe once more.
  a = {};
  event.Raise(2);
  EXPECT_EQ(j, (Journal{"a1", "c2"}));
  EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(Event, DestroyedReceiversAreSkipped) {
  engine::testing::HeadlessWorld w;
  engine::Event<> event;
  auto& o = w.Create();
  auto& listener = o.Attach<Listener>();
  int calls = 0;
  // The handle stays alive to the end of the test, so only the destruction of listener can explain
  // the skipped second call.
  const engine::Subscription subscription = event.Subscribe(&listener, [&] { ++calls; });
  event.Raise();
  w.world().DestroyNow(o);
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.subscriberCount(), 0u);
}

struct PointerSink : engine::Component {
  Journal* j = nullptr;
  void OnCreate() override {
    // std::get throws if the value holds another type, so senders must pass a bool for a press and
    // a Vec2 for a position.
    OnMessage("OnPointerPress",
              [this](const engine::MessageValue& v) { j->push_back("press " + std::to_string(std::get<bool>(v))); });
    OnMessage("OnPointerPosition", [this](const engine::MessageValue& v) {
      j->push_back("position " + std::to_string(static_cast<int>(std::get<engine::Vec2>(v).x)));
    });
  }
};

TEST(Message, ReachesEveryHandlerOfThatNameOnTheObject) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  // Setting j after Attach is early enough, because the handlers read it only when a message
  // arrives.
  o.Attach<PointerSink>().j = &j;
  o.Attach<PointerSink>().j = &j;
  w.Create().Attach<PointerSink>().j = &j;  // another object hears nothing
  o.Send("OnPointerPress", true);
  o.Send("OnPointerPosition", engine::Vec2(12.0f, 3.0f));
  o.Send("Unknown", 1);
  // Both handlers get the press before either gets the position, as each Send finishes before the
  // next begins.
  EXPECT_EQ(j, (Journal{"press 1", "press 1", "position 12", "position 12"}));
}

}  // namespace
