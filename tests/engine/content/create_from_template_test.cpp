/*
 * Writes one small tree of records and templates, loads it, and checks what engine::Create builds
 * from it. The main evidence is the journal the test components write to: its entries show which
 * hooks ran and in what order, so tests clear it between phases to compare only what the next call
 * or frame adds. The rest is checked on the created objects, by comparing reference pointers,
 * names, tags and positions. Creation entries appear during the Create call itself, while start
 * and update entries need a stepped frame.
 */
#include <gtest/gtest.h>

#include "content_world_fixture.h"

namespace {

using contenttest::Gauge;
using contenttest::Journal;
using contenttest::Pattern;
using contenttest::Walker;

class CreatingFromTemplates : public contenttest::ContentWorld {
protected:
  // The files must be written before Load, which reads the tree as it stands. A fatal failure here
  // keeps the test body from running, so the tests can dereference blob unchecked.
  void SetUp() override {
    content.Write("records/enemies/blob.json", R"({"type": "Stats", "fields": {"speed": 2}})");
    content.Write("templates/ui/bar.json", R"({"name": "Bar", "tag": "Bar", "layer": 5,
        "components": [{"type": "Gauge", "fields": {"label": "bar", "value": 0.25}}]})");
    // References are paths from the template's root: "." is the root itself, "Body/Eye" a
    // grandchild, and "Health:Gauge" the Gauge component on the child Health. The override's
    // ":Gauge" has no path, so it means the Gauge on the nested bar's own root.
    content.Write("templates/enemies/blob.json", R"({"name": "Blob", "tag": "Enemy", "position": [1, 0, 0],
        "scale": [2, 2, 2],
        "components": [{"type": "Walker", "fields": {"label": "walker", "enemyStats": "enemies/blob",
                        "target": "Body/Eye", "gauge": "Health:Gauge", "waypoints": [".", "Body"]}}],
        "children": [
          {"name": "Body", "children": [{"name": "Eye", "active": false,
                                         "components": [{"type": "Gauge", "fields": {"label": "eye"}}]}]},
          {"template": "ui/bar", "name": "Health", "overrides": [{"target": ":Gauge", "fields": {"label": "health"}}]},
          {"name": "Off", "components": [{"type": "Gauge", "enabled": false, "fields": {"label": "off"}}]}
        ]})");
    Load();
    blob = db.FindTemplate("enemies/blob");
    ASSERT_NE(blob, nullptr);
  }
  const engine::Template* blob = nullptr;
};

TEST_F(CreatingFromTemplates, CreationHooksRunInsideTheCallWithReferencesAlreadySet) {
  w.StepFrames(1);
  engine::SceneObject* root = engine::Create(*blob);
  ASSERT_NE(root, nullptr);
  // The inactive eye is not created until it is shown; the disabled gauge is
  // created but not started.
  EXPECT_EQ(journal, (Journal{"walker:create target=Eye gauge=Health x=1.000000", "health:create", "off:create"}));
  journal.clear();
  // Both starts come before either update, and neither the eye nor the disabled gauge adds an
  // entry.
  w.StepFrames(1);
  EXPECT_EQ(journal, (Journal{"walker:start", "health:start", "walker:update", "health:update"}));

  EXPECT_EQ(root->name(), "Blob");
  EXPECT_EQ(root->tag(), "Enemy");
  EXPECT_EQ(root->scene(), w.world().activeScene());
  EXPECT_EQ(root->node().localScale(), engine::Vec3(2.0f));
  auto* walker = root->Find<Walker>();
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->enemyStats, db.Find<contenttest::Stats>("enemies/blob"));
  EXPECT_EQ(walker->target.get(), root->FindChild("Body/Eye"));
  EXPECT_EQ(walker->gauge.get(), root->FindChild("Health")->Find<Gauge>());
  ASSERT_EQ(walker->waypoints.size(), 2u);
  EXPECT_EQ(walker->waypoints[0].get(), root);
  EXPECT_EQ(walker->waypoints[1].get(), root->FindChild("Body"));

  // The nested instance keeps its own template's values unless overridden.
  engine::SceneObject* health = root->FindChild("Health");
  EXPECT_EQ(health->tag(), "Bar");
  EXPECT_EQ(health->layer(), 5);
  EXPECT_FLOAT_EQ(health->Find<Gauge>()->value, 0.25f);
  EXPECT_EQ(health->Find<Gauge>()->label, "health");
  EXPECT_FALSE(root->FindChild("Off")->Find<Gauge>()->enabled());
}

TEST_F(CreatingFromTemplates, EachInstanceIsItsOwnTreeWithItsOwnReferences) {
  engine::SceneObject* a = engine::Create(*blob);
  engine::SceneObject* b = engine::Create(*blob);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // Each target is looked up under its own root, so a reference shared between the instances would
  // fail one of these two checks.
  EXPECT_EQ(a->Find<Walker>()->target.get(), a->FindChild("Body/Eye"));
  EXPECT_EQ(b->Find<Walker>()->target.get(), b->FindChild("Body/Eye"));
  // Both share the one record.
  EXPECT_EQ(a->Find<Walker>()->enemyStats, b->Find<Walker>()->enemyStats);
}

TEST_F(CreatingFromTemplates, UnderAParentAndAtAPlacementBeforeAnyHookRuns) {
  auto& parent = w.Create("Spawner");
  parent.node().position({10, 0, 0});
  engine::SceneObject* child = engine::Create(*blob, &parent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent(), &parent);
  EXPECT_FLOAT_EQ(child->node().position().x, 11.0f);  // the template's local position under the parent
  journal.clear();
  // The given position is in world space and replaces the template's: x ends at -4, not 10 - 4 = 6
  // under the parent. The journal entry shows that the walker's creation hook already saw it.
  engine::SceneObject* placed =
      engine::Create(*blob, engine::Vec3(-4, 0, 0), engine::FromEulerDegrees({0, 90, 0}), &parent);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(journal.front(), "walker:create target=Eye gauge=Health x=-4.000000");
  EXPECT_FLOAT_EQ(placed->node().position().x, -4.0f);
}

TEST_F(CreatingFromTemplates, DuringAFrameTheInstanceStartsBeforeItsFirstUpdate) {
  auto& spawner = w.Create("Spawner");
  struct Spawn : engine::Component {
    const engine::Template* what = nullptr;
    Journal* journal = nullptr;
    void OnUpdate() override {
      if (done) return;
      done = true;
      engine::Create(*what);
      journal->push_back("spawned");
    }
    // Limits the spawner to one instance; without it the second frame would create another bar and
    // add entries to the journal.
    bool done = false;
  };
  auto& spawn = spawner.Attach<Spawn>();
  spawn.what = db.FindTemplate("ui/bar");
  spawn.journal = &journal;
  w.StepFrames(1);
  // "bar:create" precedes "spawned" because the hook runs before Create returns. The new gauge
  // gets neither start nor update in this frame; both follow in the next.
  EXPECT_EQ(journal, (Journal{"bar:create", "spawned"}));
  journal.clear();
  w.StepFrames(1);
  EXPECT_EQ(journal, (Journal{"bar:start", "bar:update"}));
}

TEST_F(CreatingFromTemplates, ShowingAnInactiveChildLaterCreatesIt) {
  engine::SceneObject* root = engine::Create(*blob);
  journal.clear();
  // No frame is stepped afterwards, so the creation hook has to run within this call, and no start
  // entry is expected yet.
  root->FindChild("Body/Eye")->active(true);
  EXPECT_EQ(journal, (Journal{"eye:create"}));
}

}  // namespace
