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
    a.AddComponent<Recorder>(j, "a");
    auto& b = world.CreateObject("B", &a);
    b.AddComponent<Recorder>(j, "b");
    return true;
  });
  ASSERT_TRUE(w.world().LoadSceneAsync("Level"));
  while (j.empty()) w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"a:create", "a:enable", "b:create", "b:enable"}));
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start", "a:update",
                        "b:update"}));
}

TEST(Lifecycle, RunTimeInstanceCreatesInsideTheCallAndStartsBeforeItsFirstFrame) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& spawner = w.Create("Spawner").AddComponent<Recorder>(j, "spawner");
  w.StepFrames(1);
  j.clear();
  spawner.onUpdate = [&](Recorder&) {
    if (w.frame() != 2) return;
    engine::World::CreationBatch batch(w.world());
    auto& o = w.Create("Spawned");
    o.AddComponent<Recorder>(j, "x");
    o.AddComponent<Recorder>(j, "y");
    j.push_back("still in batch");
  };
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"spawner:update", "still in batch", "x:create", "x:enable", "y:create", "y:enable"}));
  j.clear();
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"x:start", "y:start", "spawner:update", "x:update", "y:update"}));
}

TEST(Lifecycle, EnableDisableAndHidingFollowTheHierarchy) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& parent = w.Create("Parent");
  auto& child = w.Create("Child", &parent);
  auto& rec = child.AddComponent<Recorder>(j, "c");
  w.StepFrames(1);
  j.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  w.StepFrames(2);
  rec.enabled(false);  // no hook: it was not active anyway
  parent.SetActive(true);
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
  panel.SetActive(false);
  panel.AddComponent<Recorder>(j, "p");
  w.StepFrames(3);
  EXPECT_TRUE(j.empty());
  panel.SetActive(true);
  EXPECT_EQ(j, (Journal{"p:create", "p:enable"}));
  w.StepFrames(1);
  EXPECT_EQ(j, (Journal{"p:create", "p:enable", "p:start", "p:update"}));
}

TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
  Journal j;
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  auto& r = o.AddComponent<Recorder>(j, "r");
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
  b.AddComponent<Recorder>(j, "1");
  a.AddComponent<Recorder>(j, "2");
  b.AddComponent<Recorder>(j, "3");
  w.StepFrames(1);
  EXPECT_EQ(Only(j, ":update"), (Journal{"1:update", "2:update", "3:update"}));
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
  EXPECT_EQ(w.world().FindWithTag("GameOverPanel"), &panel);
  EXPECT_EQ(w.world().FindObjectsWithTag("GameOverPanel").size(), 2u);

  canvas.SetActive(false);
  EXPECT_EQ(w.world().Find("Panel"), nullptr);
  EXPECT_EQ(w.world().Find("Canvas/Panel"), nullptr);
  EXPECT_EQ(w.world().FindWithTag("GameOverPanel"), &other);
  EXPECT_EQ(w.world().Find(""), nullptr);
}

struct Marker : engine::Component {};
struct OtherMarker : engine::Component {};

TEST(Lifecycle, ComponentsAreFoundOnAnObjectItsChildrenAndParents) {
  engine::testing::HeadlessWorld w;
  auto& root = w.Create("Root");
  auto& hidden = w.Create("Hidden", &root);
  auto& shown = w.Create("Shown", &root);
  auto& hiddenMarker = hidden.AddComponent<Marker>();
  auto& shownMarker = shown.AddComponent<Marker>();
  hidden.SetActive(false);

  EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &shownMarker);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &hiddenMarker);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(shown.GetComponentInParent<Marker>(), &shownMarker);
  EXPECT_EQ(shown.GetComponent<OtherMarker>(), nullptr);
  EXPECT_EQ(w.world().FindObjectOfType<Marker>(), &shownMarker);
}

TEST(Lifecycle, LayersAreClampedAndTagsCompared) {
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  EXPECT_EQ(o.tag(), "Untagged");
  o.tag("Enemy");
  EXPECT_TRUE(o.CompareTag("Enemy"));
  o.layer(40);
  EXPECT_EQ(o.layer(), 31);
  o.layer(-2);
  EXPECT_EQ(o.layer(), 0);
}

}  // namespace
