/*
 * Checks that the engine's own registration is enough to load and play a scene built from engine
 * components, and that a component type outside it is refused. Content goes from the temporary
 * folder through the database and the scene source into a headless world, where the tests look up
 * the resulting objects. Files must be written before LoadScene, which is what loads the database.
 */
#include "engine/assets/engine_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace {

// A content folder of engine parts alone is read and played by the engine
// alone: no game registers anything.
class EngineTypes : public ::testing::Test {
protected:
  // The database member is already built here, from a registry that is still empty; the types only
  // have to be there by the time Load runs.
  EngineTypes() { engine::RegisterEngineTypes(registry, w.audio()); }

  // On false, the reason is in db.error() or in scenes.LastRefusal(), depending on the step that
  // failed.
  bool LoadScene(const std::string& name) {
    if (!db.Load(content.path())) return false;
    w.world().SetSceneSource(&scenes);
    const std::shared_ptr<engine::SceneOperation> op = w.world().BeginLoadScene(name);
    // Loading finishes over stepped frames. The limit of ten keeps a load that never completes
    // from hanging the test, and a null operation ends the loop at once.
    for (int i = 0; op && i < 10 && !op->isDone(); ++i) w.StepFrames(1);
    return op && op->isDone() && !op->failed();
  }

  engine::testing::HeadlessWorld w;
  engine::testing::TempDir content{"content"};
  engine::Registry registry;
  // Has to stay below the registry and above the scene source, as members are built in order of
  // declaration and each takes the one before it.
  engine::ContentDatabase db{registry};
  engine::ContentSceneSource scenes{db};
};

TEST_F(EngineTypes, ASceneOfEnginePartsLoadsWithNothingElseRegistered) {
  content.Write("materials/crate.json", R"({"shader": "Lit"})");
  content.Write("scenes/Yard.json", R"({"objects": [
      {"name": "Eye", "components": [{"type": "Camera"}]},
      {"name": "Crate", "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "fields": {"material": "crate"}}]},
      {"name": "Canvas", "components": [{"type": "RectNode"}, {"type": "Canvas", "fields": {"placement": "Overlay",
          "scaling": "FitDesignInScreen", "designSize": [640, 360]}}],
       "children": [{"name": "Go", "components": [{"type": "RectNode"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
  ASSERT_TRUE(LoadScene("Yard")) << db.error().Text() << scenes.LastRefusal();
  EXPECT_NE(w.world().Find("Eye")->Find<engine::Camera>(), nullptr);
  EXPECT_NE(w.world().Find("Crate")->Find<engine::BoxCollider>(), nullptr);
  const engine::Canvas* canvas = w.world().Find("Canvas")->Find<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->scaling, engine::CanvasScaling::FitDesignInScreen);
  EXPECT_EQ(canvas->designSize, engine::Vec2(640, 360));
  // The button sits on a child of the canvas, so finding it shows that nested objects were built
  // too.
  EXPECT_NE(w.world().FindFirst<engine::Button>(), nullptr);
  EXPECT_NE(db.Find<engine::Material>("crate"), nullptr);
}

TEST_F(EngineTypes, AGameTypeIsNotTheEnginesToKnow) {
  content.Write("scenes/Level.json", R"({"objects": [{"name": "Manager", "components": [{"type": "GameManager"}]}]})");
  // Unlike a broken asset file, an unknown component type fails the whole load, before a scene is
  // even asked for.
  EXPECT_FALSE(db.Load(content.path()));
  EXPECT_NE(db.error().Text().find("GameManager"), std::string::npos) << db.error().Text();
}

}  // namespace
