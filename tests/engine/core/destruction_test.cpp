/*
 * Pins down when objects and components really go away and what their hooks and references show
 * meanwhile. Destroy only schedules the removal, so those tests step frames before they look,
 * while DestroyNow is checked straight after the call. Recorder components log their hooks to a
 * journal, and Ref handles tell whether the target still exists.
 */
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/core/single_instance.h"
#include "engine/testing/headless_world.h"
#include "recorder.h"

namespace {

using coretest::Journal;
using coretest::Only;
using coretest::Recorder;

TEST(Destruction, DeferredDestroyWaitsForTheEndOfTheFrame) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& parent = w.Create("Parent");
  auto& child = w.Create("Child", &parent);
  auto& grandchild = w.Create("Grandchild", &child);
  grandchild.Attach<Recorder>(j, "g");
  engine::Ref<engine::SceneObject> ref(child);
  int childrenSeenAfterDestroy = -1;
  auto& killer = w.Create("Killer").Attach<Recorder>(j, "k");
  killer.onUpdate = [&](Recorder&) {
    // Acts in the second and last frame stepped, so the checks after StepFrames see the state at
    // the end of that same frame.
    if (w.frame() != 2) return;
    w.world().Destroy(child);
    childrenSeenAfterDestroy = static_cast<int>(parent.node().children().size());
  };
  w.StepFrames(2);
  EXPECT_EQ(childrenSeenAfterDestroy, 1);  // still counted as a child within the frame
  EXPECT_FALSE(ref);
  EXPECT_EQ(parent.node().children().size(), 0u);
  EXPECT_EQ(Only(j, ":destroy"), Journal{"g:destroy"});
}

TEST(Destruction, ImmediateDestroyRunsDisableThenDestroyForTheWholeTree) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& root = w.Create("Root");
  root.Attach<Recorder>(j, "r");
  w.Create("Child", &root).Attach<Recorder>(j, "c");
  auto hidden = &w.Create("Hidden", &root);
  // Switched off before the Recorder is attached, so its create hook doesn't run. The journal
  // below then has no disable or destroy entry for it either.
  hidden->active(false);
  hidden->Attach<Recorder>(j, "never-created");
  w.StepFrames(1);
  j.clear();
  w.world().DestroyNow(root);
  // The disable hooks of the whole tree run before the first destroy hook, and a parent comes
  // before its child in both passes.
  EXPECT_EQ(j, (Journal{"r:disable", "c:disable", "r:destroy", "c:destroy"}));
  EXPECT_EQ(w.world().Find("Root"), nullptr);
  EXPECT_EQ(w.world().objectCount(), 0u);
}

TEST(Destruction, DelayedDestroyCountsScaledTimeAndIgnoresRescheduling) {
  engine::testing::HeadlessWorld w(1, 0.1);
  auto& target = w.Create("Target");
  engine::Ref<engine::SceneObject> ref(target);
  // With steps of 0.1 s, five frames reach 0.5 and the target stays. Twenty frames at time scale 0
  // add nothing, and one more at full scale reaches 0.6, past 0.55. Had either later request
  // counted, the target would be gone within the first five frames.
  w.world().Destroy(target, 0.55f);
  w.world().Destroy(target, 0.05f);  // already pending: no effect
  w.world().Destroy(target);         // nor this
  w.StepFrames(5);
  EXPECT_TRUE(ref);
  w.world().time().timeScale(0.0f);
  w.StepFrames(20);
  EXPECT_TRUE(ref);  // frozen time never reaches the deadline
  w.world().time().timeScale(1.0f);
  w.StepFrames(1);
  EXPECT_FALSE(ref);
}

TEST(Destruction, DestroyingAComponentLeavesItsObject) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  auto& a = o.Attach<Recorder>(j, "a");
  o.Attach<Recorder>(j, "b");
  engine::Ref<Recorder> ra(a);
  // Scheduling leaves the component in place for now, so its Ref stays set until the frame ends.
  w.world().Destroy(a);
  EXPECT_TRUE(ra);
  w.StepFrames(1);  // it still updates in the frame it was scheduled in
  EXPECT_FALSE(ra);
  EXPECT_EQ(o.components().size(), 1u);
  j.clear();
  w.StepFrames(1);
  EXPECT_EQ(Only(j, ":update"), Journal{"b:update"});
}

TEST(Destruction, ComponentMayDestroyItsOwnObjectDuringUpdate) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& o = w.Create("Self");
  auto& r = o.Attach<Recorder>(j, "s");
  // Attached after "s", so its turn to update would come once the object is already destroyed. It
  // must not appear in the journal.
  o.Attach<Recorder>(j, "later");
  r.onUpdate = [&](Recorder& self) {
    self.world().DestroyNow(self.object());
    j.push_back("after destroy");  // the component's memory is still there to return into
  };
  w.StepFrames(2);
  EXPECT_EQ(Only(j, ":update"), Journal{"s:update"});
  EXPECT_EQ(Only(j, "after destroy").size(), 1u);
}

class Manager : public engine::Component {
public:
  // Static, so it carries over from one test to the next unless it is reset, as the test below
  // does at its start and end.
  static inline engine::Ref<Manager> instance;
  void OnCreate() override { claimed = engine::ClaimSingleInstance(instance, *this); }
  bool claimed = false;
};

TEST(Destruction, SecondSingleInstanceDestroysItsOwnObject) {
  engine::testing::HeadlessWorld w;
  Manager::instance.reset();
  auto& first = w.Create("First").Attach<Manager>();
  auto& secondObject = w.Create("Second");
  engine::Ref<engine::SceneObject> second(secondObject);
  secondObject.Attach<Manager>();
  EXPECT_TRUE(first.claimed);
  EXPECT_EQ(Manager::instance.get(), &first);
  // The second object isn't removed inside the claim itself; the frame has to finish before its
  // Ref reads empty.
  w.StepFrames(1);
  EXPECT_FALSE(second);

  // Once the holder's object is gone the slot reads empty and can be claimed.
  w.world().DestroyNow(first.object());
  EXPECT_FALSE(Manager::instance);
  auto& third = w.Create("Third").Attach<Manager>();
  EXPECT_TRUE(third.claimed);
  Manager::instance.reset();
}

TEST(Destruction, RefsCompareAndConvert) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  auto& r = o.Attach<Recorder>(j, "r");
  engine::Ref<Recorder> a(r);
  // A Ref to a derived type converts to one of its base, and both follow the same component: once
  // the object is destroyed, each of them reads null.
  engine::Ref<engine::Component> base = a;
  engine::Ref<Recorder> empty;
  EXPECT_TRUE(a == &r);
  EXPECT_EQ(base.get(), &r);
  EXPECT_TRUE(empty == nullptr);
  EXPECT_FALSE(empty);
  w.world().DestroyNow(o);
  EXPECT_TRUE(a == nullptr);
  EXPECT_FALSE(base);
}

}  // namespace
