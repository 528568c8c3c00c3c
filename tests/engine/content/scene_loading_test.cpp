/*
 * Checks that scenes written as JSON turn into live objects when the world loads them by name, and
 * that content is refused when a scene lacks something its components need. The tests write their
 * files first and load the database after, because that load is where scenes are checked. From
 * there a test either awaits BeginLoadScene and inspects the objects, their references and the
 * hook journal, or compares the error text in full. Refusals are expected to leave the playing
 * world untouched.
 */
#include <gtest/gtest.h>

#include "content_world_fixture.h"

namespace {

using contenttest::Buttonish;
using contenttest::Gauge;
using contenttest::Journal;
using contenttest::Manager;
using contenttest::Walker;

// The fixture only writes the two templates and leaves the database unloaded, so a test can still
// add its own scenes and templates before it loads the content.
class SceneLoading : public contenttest::ContentWorld {
protected:
  void SetUp() override {
    // The path "Body" is looked up from the template's own root, so the Walker finds its child
    // whatever the instance is called. A path in a scene file starts at the scene's roots instead,
    // as "Enemy/Body" does.
    content.Write("templates/enemies/blob.json", R"({"name": "Blob", "components": [{"type": "Walker",
        "fields": {"label": "blob", "target": "Body"}}], "children": [{"name": "Body"}]})");
    content.Write("templates/ui/button.json", R"({"name": "Button", "components": [{"type": "Buttonish"}],
        "children": [{"name": "Label", "components": [{"type": "Gauge", "fields": {"label": "label"}}]}]})");
  }

  // This scene covers the ways to change a template's instance. A "name" beside "template"
  // replaces the template's name, so Button becomes Pause, and "components" adds to those the
  // template has. In "overrides", the target ":Buttonish" has no path before the colon and so
  // means a component on the instance's root, while "Body" means a child object.
  void WriteGame() {
    content.Write("scenes/Game.json", R"({"objects": [
        {"name": "Managers", "components": [
          {"type": "Manager", "fields": {"timeBar": "Canvas/TimeBar"}},
          {"type": "Walker", "fields": {"label": "early", "target": "Enemy/Body", "gauge": "Canvas/TimeBar:Gauge",
                                        "waypoints": ["Left/A", "Left/B"]}}]},
        {"name": "Canvas", "tag": "CanvasPause", "children": [
          {"name": "TimeBar", "components": [{"type": "Gauge", "fields": {"label": "time"}}]},
          {"template": "ui/button", "name": "Pause", "overrides": [
            {"target": ":Buttonish", "fields": {"onClick": ["Managers:Manager.TogglePause",
                {"call": "Managers:Manager.SetVolume", "argument": 3}]}}]}]},
        {"template": "enemies/blob", "name": "Enemy", "position": [0, 0, 5],
         "components": [{"type": "Gauge", "fields": {"label": "extra"}}],
         "overrides": [{"target": "Body", "tag": "Hit", "active": false}]},
        {"name": "Left", "children": [{"name": "A"}, {"name": "B"}]}
      ]})");
  }
};

// Waits for the whole load, then checks the references against what Find returns for the same
// paths. Creation follows the file from top to bottom, with a template's components ahead of those
// the instance adds, so "blob" comes before "extra". Manager writes nothing to the journal.
TEST_F(SceneLoading, BeginLoadSceneBuildsTheSceneWithReferencesResolved) {
  // Unlike WriteGame, this scene has no button and no overrides. The button's Gauge would add its
  // own lines to the journal, and the exact comparisons below would no longer match.
  content.Write("scenes/Game.json", R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "Manager", "fields": {"timeBar": "Canvas/TimeBar"}},
        {"type": "Walker", "fields": {"label": "early", "target": "Enemy/Body", "gauge": "Canvas/TimeBar:Gauge",
                                      "waypoints": ["Left/A", "Left/B"]}}]},
      {"name": "Canvas", "children": [{"name": "TimeBar", "components": [{"type": "Gauge", "fields": {"label": "time"}}]}]},
      {"template": "enemies/blob", "name": "Enemy", "position": [0, 0, 5],
       "components": [{"type": "Gauge", "fields": {"label": "extra"}}]},
      {"name": "Left", "children": [{"name": "A"}, {"name": "B"}]}
    ]})");
  Load();
  EXPECT_TRUE(db.HasScene("Game"));
  EXPECT_EQ(db.sceneNames(), std::vector<std::string>{"Game"});
  auto op = w.world().BeginLoadScene("Game");
  Await(op);
  EXPECT_FALSE(op->failed());
  engine::Scene* game = w.world().FindScene("Game");
  ASSERT_NE(game, nullptr);
  // The four roots are Managers, Canvas, Enemy and Left. TimeBar, Body, A and B are children and
  // don't count. This is an ASSERT because the next steps index into the roots.
  ASSERT_EQ(game->rootCount(), 4);

  // A component earlier in the file already saw objects made after it.
  EXPECT_EQ(journal, (Journal{"early:create target=Body gauge=TimeBar x=0.000000", "time:create",
                              "blob:create target=Body gauge=none x=0.000000", "extra:create"}));
  engine::SceneObject* managers = game->rootObjects()[0];
  auto* walker = managers->Find<Walker>();
  EXPECT_EQ(walker->target.get(), w.world().Find("Enemy/Body"));
  EXPECT_EQ(walker->gauge.get(), w.world().Find("Canvas/TimeBar")->Find<Gauge>());
  EXPECT_EQ(walker->waypoints[1].get(), w.world().Find("Left/B"));
  EXPECT_EQ(managers->Find<Manager>()->timeBar.get(), w.world().Find("Canvas/TimeBar"));
  EXPECT_FLOAT_EQ(w.world().Find("Enemy")->node().position().z, 5.0f);
  // Drops the creation entries, so that the next comparison sees the hooks of a single frame only.
  journal.clear();
  w.StepFrames(1);
  // Within the first frame all four starts come before the first update, and both passes keep the
  // order of creation.
  EXPECT_EQ(journal, (Journal{"early:start", "time:start", "blob:start", "extra:start", "early:update", "time:update",
                              "blob:update", "extra:update"}));
}

TEST_F(SceneLoading, ButtonCallsAreBoundToComponentsOfTheScene) {
  WriteGame();
  Load();
  Await(w.world().BeginLoadScene("Game"));
  auto* manager = w.world().Find("Managers")->Find<Manager>();
  auto* button = w.world().Find("Canvas/Pause")->Find<Buttonish>();
  ASSERT_NE(button, nullptr);
  // Must stop the test on a wrong size, since both elements are indexed below.
  ASSERT_EQ(button->onClick.size(), 2u);
  EXPECT_EQ(button->onClick[0].target(), manager);
  EXPECT_EQ(button->onClick[0].methodName(), "TogglePause");
  EXPECT_EQ(button->onClick[1].argument(), engine::MethodArgument(3.0f));  // an int serves a float
  // One click runs both calls in list order: paused goes from false to true and volume becomes 3.
  // The second click flips paused back to false.
  button->Click();
  EXPECT_TRUE(manager->paused);
  EXPECT_FLOAT_EQ(manager->volume, 3.0f);
  button->Click();
  EXPECT_FALSE(manager->paused);

  // The override reached into the instance.
  EXPECT_EQ(w.world().Find("Enemy")->FindChild("Body")->tag(), "Hit");
  // FindChild still returns Body although the override made it inactive.
  EXPECT_FALSE(w.world().Find("Enemy")->FindChild("Body")->active());

  // A call whose target is gone does nothing.
  w.world().DestroyNow(*w.world().Find("Managers"));
  // DestroyNow needs no frame step, so the target reads null straight away. The button lives under
  // Canvas and outlives Managers, which leaves its calls there to be tried.
  EXPECT_EQ(button->onClick[0].target(), nullptr);
  EXPECT_FALSE(button->onClick[0].Invoke());
}

// What a scene's components require of it is checked when the content loads:
// each scene is built once in a world of its own, where no hook runs.
TEST_F(SceneLoading, AComponentsSceneRequirementRefusesTheContentWhenItLoads) {
  // Manager's own Validate wants its time bar; this scene gives none.
  content.Write("scenes/Game.json", R"({"objects": [
      {"name": "Root", "children": [{"name": "Managers", "components": [{"type": "Manager"}]}]}]})");
  EXPECT_FALSE(db.Load(content.path()));
  // The text names the file, the place in its JSON, the component type and the object's path, then
  // ends with what Validate wrote. Indexes count from zero: /objects/0/children/0/components/0 is
  // the first component of the first child of the first root.
  const std::string error =
      "scenes/Game.json at /objects/0/children/0/components/0: Manager on \"Root/Managers\": its timeBar is not set";
  EXPECT_EQ(db.error().Text(), error);
  EXPECT_TRUE(w.log().Contains(engine::LogLevel::Error, error));
  EXPECT_FALSE(db.loaded());
  EXPECT_EQ(w.world().Find("Root"), nullptr);
  EXPECT_TRUE(journal.empty()) << "no hook of the scene's components ran";
}

// One row of the table below: the JSON text of a scene and the exact message its load has to give.
struct RequirementCase {
  const char* scene;
  const char* error;  // empty when the scene loads
};

TEST_F(SceneLoading, ARequiredObjectMustBeActiveInTheSameScene) {
  // Both kinds of requirement get a scene that passes, one where the object is missing and one
  // where it is inactive. In the third row Q carries the tag and isn't switched off itself, but
  // its parent P is, and that is enough to refuse it.
  const std::vector<RequirementCase> cases = {
      {R"({"objects": [{"name": "P", "tag": "CanvasPause"}, {"name": "U", "components": [{"type": "PanelUser"}]}]})",
       ""},
      {R"({"objects": [{"name": "U", "components": [{"type": "PanelUser"}]}]})",
       "scenes/S.json at /objects/0/components/0: PanelUser on \"U\": needs an active object tagged \"CanvasPause\" in "
       "the scene"},
      {R"({"objects": [{"name": "P", "active": false, "children": [{"name": "Q", "tag": "CanvasPause"}]},
                       {"name": "U", "components": [{"type": "PanelUser"}]}]})",
       "scenes/S.json at /objects/1/components/0: PanelUser on \"U\": needs an active object tagged \"CanvasPause\" in "
       "the scene"},
      {R"({"objects": [{"name": "Canvas", "children": [{"name": "TimeBar"}]},
                       {"name": "U", "components": [{"type": "PathUser"}]}]})",
       ""},
      {R"({"objects": [{"name": "Canvas", "children": [{"name": "TimeBar", "active": false}]},
                       {"name": "U", "components": [{"type": "PathUser"}]}]})",
       "scenes/S.json at /objects/1/components/0: PathUser on \"U\": needs an active object \"Canvas/TimeBar\" in the "
       "scene"},
      {R"({"objects": [{"name": "U", "children": [{"name": "V", "components": [{"type": "PathUser"}]}]}]})",
       "scenes/S.json at /objects/0/children/0/components/0: PathUser on \"U/V\": needs an active object "
       "\"Canvas/TimeBar\" in the scene"},
  };
  // What the playing world holds does not count.
  w.Create("Elsewhere").tag("CanvasPause");
  // These objects would meet both requirements if the check looked at the playing world, and the
  // rows with a missing object would then load.
  w.Create("TimeBar", &w.Create("Canvas"));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::testing::TempDir folder{"content"};
    folder.Write("scenes/S.json", cases[i].scene);
    engine::ContentDatabase database{registry};
    // The log is shared by all rows. Clearing it lets the comparison below demand exactly one
    // message for a refused scene.
    w.log().Clear();
    const bool refused = cases[i].error[0] != '\0';
    EXPECT_EQ(database.Load(folder.path()), !refused);
    if (refused) {
      EXPECT_EQ(w.log().messages(), std::vector<std::string>{cases[i].error});
      continue;
    }
    // A scene that passes loads in play as well.
    engine::ContentSceneSource source{database};
    // The source and its database live only for this turn of the loop, so the world has to be
    // detached from the source before the turn ends.
    w.world().SetSceneSource(&source);
    auto op = w.world().BeginLoadScene("S");
    Await(op);
    EXPECT_FALSE(op->failed());
    // Both passing rows use the scene name S, so the first has to be out of the world before the
    // next one loads.
    Await(w.world().BeginUnloadScene("S"));
    w.world().SetSceneSource(nullptr);
  }
}

// The faulty component is written in the template, yet the error points at /objects/1, the
// instance in the scene, since X takes index 0. The instance gives no name of its own, so the
// message uses the template's "PU".
TEST_F(SceneLoading, ARequirementOfATemplatesComponentIsReportedAtTheInstance) {
  content.Write("templates/panel_user.json", R"({"name": "PU", "components": [{"type": "PanelUser"}]})");
  content.Write("scenes/Game.json", R"({"objects": [{"name": "X"}, {"template": "panel_user"}]})");
  EXPECT_FALSE(db.Load(content.path()));
  EXPECT_EQ(db.error().Text(),
            "scenes/Game.json at /objects/1: PanelUser on \"PU\": needs an active object tagged \"CanvasPause\" in the "
            "scene");
}

// An unknown name gives a null operation and a logged error, not an operation that fails later, so
// a caller has to check the pointer before awaiting it.
TEST_F(SceneLoading, ASceneTheContentLacksGivesNoOperation) {
  Load();
  EXPECT_EQ(w.world().BeginLoadScene("Nowhere"), nullptr);
  EXPECT_TRUE(w.log().Contains(engine::LogLevel::Error,
                               "Scene 'Nowhere' couldn't be loaded: no scene of that name in the content"));
}

}  // namespace
