/*
 * Checks when component hooks run in a world without a window, and how objects and components are
 * looked up. The lifecycle tests attach Recorders that append "name:hook" strings to the test's
 * Journal, step whole frames, and compare the journal with an exact list, so a missing, extra or
 * misplaced hook fails alike. Clearing the journal between steps limits a check to what happened
 * since. Lookup, tag and layer tests need no frames, because their calls take effect at once.
 */
#include <gtest/gtest.h>

#include "engine/testing/headless_world.h"
#include "recorder.h"

namespace {

using coretest::Journal;
using coretest::Only;
using coretest::Recorder;

TEST(Lifecycle, SceneCreationRunsEveryCreateThenEveryStartThenFrames) {
  Journal j;
  engine::testing::HeadlessWorld w;
  w.scenes().Add("Level", [&](engine::World& world, engine::Scene&) {
    auto& a = world.CreateObject("A");
    a.Attach<Recorder>(j, "a");
    auto& b = world.CreateObject("B", &a);
    b.Attach<Recorder>(j, "b");
    return true;
  });
  ASSERT_TRUE(w.world().BeginLoadScene("Level"));
  while (j.empty()) w.StepFrames(1);
  // Both objects are created and enabled before either starts. The loop stops at the first step
  // that logs anything, so the starts must wait for the next frame.
  EXPECT_EQ(j, (Journal{"a:create", "a:enable", "b:create", "b:enable"}));
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start", "a:update", "b:update"}));
}

TEST(Lifecycle, RunTimeInstanceCreatesInsideTheCallAndStartsBeforeItsFirstFrame) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& spawner = w.Create("Spawner").Attach<Recorder>(j, "spawner");
  w.StepFrames(1);
  j.clear();
  spawner.onUpdate = [&](Recorder&) {
    // The callback stays installed for the last step too; without this guard a second pair would
    // be spawned there.
    if (w.frame() != 2) return;
    // The batch holds back the hooks of what is created while it lives. They run when it is
    // destroyed at the end of the lambda, which is why "still in batch" comes before "x:create".
    engine::World::CreationBatch batch(w.world());
    auto& o = w.Create("Spawned");
    o.Attach<Recorder>(j, "x");
    o.Attach<Recorder>(j, "y");
    j.push_back("still in batch");
  };
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"spawner:update", "still in batch", "x:create", "x:enable", "y:create", "y:enable"}));
  j.clear();
  w.StepFrames(1);
  // The new components start ahead of the whole update walk, even before the older spawner
  // updates.
  EXPECT_EQ(j, (Journal{"x:start", "y:start", "spawner:update", "x:update", "y:update"}));
}

TEST(Lifecycle, EnableDisableAndHidingFollowTheHierarchy) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& parent = w.Create("Parent");
  auto& child = w.Create("Child", &parent);
  auto& rec = child.Attach<Recorder>(j, "c");
  w.StepFrames(1);
  j.clear();

  parent.active(false);
  EXPECT_FALSE(child.activeInTree());
  // active() is the object's own flag, while activeInTree() also depends on its ancestors.
  EXPECT_TRUE(child.active());
  w.StepFrames(2);
  rec.enabled(false);  // no hook: it was not active anyway
  // Showing the parent logs nothing here, since the component itself is disabled; the one
  // "c:enable" comes from the next line. No "c:start" follows, because the first frame already ran
  // it.
  parent.active(true);
  rec.enabled(true);
  w.StepFrames(1);
  rec.enabled(false);
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"c:disable", "c:enable", "c:update", "c:disable"}));
}

TEST(Lifecycle, ObjectCreatedHiddenIsCreatedOnlyWhenFirstShown) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& panel = w.Create("Panel");
  panel.active(false);
  panel.Attach<Recorder>(j, "p");
  w.StepFrames(3);
  EXPECT_TRUE(j.empty());
  panel.active(true);
  // The hooks run inside active(true), with no frame needed. Start still waits for a frame.
  EXPECT_EQ(j, (Journal{"p:create", "p:enable"}));
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"p:create", "p:enable", "p:start", "p:update"}));
}

TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  auto& r = o.Attach<Recorder>(j, "r");
  // Attaching to an active object already ran create and enable, so this logs a disable, but the
  // component has not started yet.
  r.enabled(false);
  w.StepFrames(2);
  EXPECT_EQ(j, (Journal{"r:create", "r:enable", "r:disable"}));
  r.enabled(true);
  w.StepFrames(1);
  EXPECT_EQ(Only(j, ":start"), Journal{"r:start"});
}

TEST(Lifecycle, UpdatesRunInCreationOrderAcrossObjects) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& a = w.Create("A");
  auto& b = w.Create("B");
  // Names give the order of attachment. The object B gets the first component, so "1" updates
  // before "2" although A is the older object.
  b.Attach<Recorder>(j, "1");
  a.Attach<Recorder>(j, "2");
  b.Attach<Recorder>(j, "3");
  w.StepFrames(1);
  EXPECT_EQ(Only(j, ":update"), (Journal{"1:update", "2:update", "3:update"}));
}

// Components of a type without an OnUpdate of its own are left out of the
// update walk; every other one still updates, in creation order.
class InheritsItsUpdate : public Recorder {
public:
  using Recorder::Recorder;
};
class KeepsItsUpdatePrivate : public engine::Component {
public:
  // The override below is private, so code outside the class cannot name it; HasOwnUpdate must
  // detect it all the same.
  explicit KeepsItsUpdatePrivate(Journal& journal) : journal_(&journal) {}

private:
  void OnUpdate() override { journal_->push_back("private:update"); }
  Journal* journal_;
};
class NeverUpdates : public engine::Component {};

TEST(Lifecycle, EveryTypeWithAnUpdateOfItsOwnOrInheritedIsUpdatedInCreationOrder) {
  static_assert(!engine::HasOwnUpdate<NeverUpdates>());
  static_assert(engine::HasOwnUpdate<InheritsItsUpdate>() && engine::HasOwnUpdate<KeepsItsUpdatePrivate>());
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& a = w.Create("A");
  auto& quiet = a.Attach<NeverUpdates>();
  a.Attach<InheritsItsUpdate>(j, "inherited");
  a.Attach<NeverUpdates>();
  a.Attach<KeepsItsUpdatePrivate>(j);
  a.Attach<Recorder>(j, "plain");
  w.StepFrames(1);
  EXPECT_EQ(Only(j, ":update"), (Journal{"inherited:update", "private:update", "plain:update"}));

  j.clear();
  // The destroyed component was never in the update walk, so removing it must not drop or shift a
  // neighbour. Two frames are stepped to check the walk after the removal as well.
  w.world().Destroy(quiet);
  w.StepFrames(1);
  w.StepFrames(1);
  EXPECT_EQ(Only(j, ":update"), (Journal{"inherited:update", "private:update", "plain:update", "inherited:update",
                                         "private:update", "plain:update"}));
}

TEST(Lifecycle, FindByNameAndTagSeesOnlyActiveObjects) {
  engine::testing::HeadlessWorld w;
  auto& canvas = w.Create("Canvas");
  auto& panel = w.Create("Panel", &canvas);
  panel.tag("GameOverPanel");
  auto& other = w.Create("Other");
  other.tag("GameOverPanel");

  EXPECT_EQ(w.world().Find("Panel"), &panel);
  EXPECT_EQ(w.world().Find("Canvas/Panel"), &panel);
  EXPECT_EQ(w.world().Find("/Canvas/Panel"), &panel);
  EXPECT_EQ(w.world().FindByTag("GameOverPanel"), &panel);
  EXPECT_EQ(w.world().FindAllByTag("GameOverPanel").size(), 2u);

  canvas.active(false);
  EXPECT_EQ(w.world().Find("Panel"), nullptr);
  EXPECT_EQ(w.world().Find("Canvas/Panel"), nullptr);
  // Hiding the canvas hides the panel below it, so the search moves on to the next object with the
  // tag.
  EXPECT_EQ(w.world().FindByTag("GameOverPanel"), &other);
  EXPECT_EQ(w.world().Find(""), nullptr);
}

struct Marker : engine::Component {};
struct OtherMarker : engine::Component {};

TEST(Lifecycle, ComponentsAreFoundOnAnObjectItsChildrenAndParents) {
  engine::testing::HeadlessWorld w;
  auto& root = w.Create("Root");
  auto& hidden = w.Create("Hidden", &root);
  auto& shown = w.Create("Shown", &root);
  auto& hiddenMarker = hidden.Attach<Marker>();
  auto& shownMarker = shown.Attach<Marker>();
  hidden.active(false);

  EXPECT_EQ(root.Find<Marker>(), nullptr);
  // The hidden child comes first, so it is skipped here and found only when inactive objects are
  // included with true.
  EXPECT_EQ(root.FindInChildren<Marker>(), &shownMarker);
  EXPECT_EQ(root.FindInChildren<Marker>(true), &hiddenMarker);
  EXPECT_EQ(root.FindAllInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.FindAllInChildren<Marker>(true).size(), 2u);
  // The search upwards begins at the object itself.
  EXPECT_EQ(shown.FindInParents<Marker>(), &shownMarker);
  EXPECT_EQ(shown.Find<OtherMarker>(), nullptr);
  EXPECT_EQ(w.world().FindFirst<Marker>(), &shownMarker);
}

TEST(Lifecycle, LayersAreClampedAndTagsCompared) {
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  EXPECT_EQ(o.tag(), "Untagged");
  o.tag("Enemy");
  EXPECT_TRUE(o.HasTag("Enemy"));
  // Layers are kept within 0 to 31, so 40 becomes 31 and -2 becomes 0.
  o.layer(40);
  EXPECT_EQ(o.layer(), 31);
  o.layer(-2);
  EXPECT_EQ(o.layer(), 0);
}

}  // namespace
