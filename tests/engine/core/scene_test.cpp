/*
 * Checks how scenes are loaded, unloaded, activated and kept while frames are stepped. The fixture
 * registers a builder function per scene name; a Begin call returns an operation, and Await steps
 * the world until that operation is done. Recorders on the scene roots show through the shared
 * journal what was created and destroyed. The world starts with a scene called Test, which is why
 * scene counts are one higher than the number of scenes loaded.
 */
#include <gtest/gtest.h>

#include "engine/testing/headless_world.h"
#include "recorder.h"

namespace {

using coretest::Journal;
using coretest::Only;

class Scenes : public ::testing::Test {
protected:
  void SetUp() override {
    // The lambda copies the name pointer, which stays valid after the loop because it points to a
    // string literal.
    for (const char* name : {"Menu", "Loading", "Game"})
      w.scenes().Add(name, [this, name](engine::World& world, engine::Scene&) {
        world.CreateObject(std::string(name) + " root").Attach<coretest::Recorder>(j, name);
        return true;
      });
    // Creates an object before refusing, so that there is something to clean up after the failure.
    w.scenes().Add("Broken", [](engine::World& world, engine::Scene&) {
      world.CreateObject("half built");
      return false;
    });
  }
  // Steps until the operation is done; returns the frames it took.
  int Await(const std::shared_ptr<engine::SceneOperation>& op) {
    // The operation must not be null. The limit of 100 frames turns an operation that never ends
    // into a failed check instead of a hang.
    int frames = 0;
    while (!op->isDone() && frames < 100) {
      w.StepFrames(1);
      ++frames;
    }
    return frames;
  }
  // Declared before the world and so destroyed after it: recorders keep a pointer to this journal.
  Journal j;
  engine::testing::HeadlessWorld w;
};

TEST_F(Scenes, LoadCompletesInALaterFrameAndIsAdditive) {
  auto op = w.world().BeginLoadScene("Menu");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  w.StepFrames(1);
  EXPECT_FALSE(op->isDone());  // never in the frame it was asked for
  EXPECT_GT(op->progress(), 0.0f);
  w.StepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(w.world().sceneCount(), 2);
  ASSERT_NE(w.world().FindScene("Menu"), nullptr);
  EXPECT_EQ(w.world().FindScene("Menu")->rootCount(), 1);
  // Loading does not change the active scene; that takes MakeSceneActive.
  EXPECT_EQ(w.world().activeScene()->name(), "Test");
  // No start entry yet: scene operations are the last stage of a frame, so the new root has been
  // created and enabled but not started.
  EXPECT_EQ(j, (Journal{"Menu:create", "Menu:enable"}));
}

TEST_F(Scenes, UnknownSceneAndImpossibleUnloadGiveNoOperation) {
  EXPECT_EQ(w.world().BeginLoadScene("Nowhere"), nullptr);
  EXPECT_TRUE(w.log().Contains(engine::LogLevel::Error,
                               "Scene 'Nowhere' couldn't be loaded: no scene of that name in the content"));
  EXPECT_EQ(w.world().BeginUnloadScene("Nowhere"), nullptr);
  EXPECT_EQ(w.world().BeginUnloadScene("Test"), nullptr);  // the only loaded scene
}

TEST_F(Scenes, UnloadDestroysTheScenesObjectsAndMovesTheActiveScene) {
  Await(w.world().BeginLoadScene("Game"));
  engine::Scene* game = w.world().FindScene("Game");
  ASSERT_TRUE(w.world().MakeSceneActive(*game));
  // New objects go into the active scene, so this one belongs to Game and must disappear with it.
  auto& spawned = w.Create("Spawned at run time");
  EXPECT_EQ(spawned.scene(), game);
  auto op = w.world().BeginUnloadScene("Game");
  ASSERT_TRUE(op);
  EXPECT_EQ(w.world().BeginUnloadScene("Game"), nullptr);  // already on its way out
  Await(op);
  EXPECT_EQ(w.world().FindScene("Game"), nullptr);
  EXPECT_EQ(w.world().Find("Spawned at run time"), nullptr);
  EXPECT_EQ(w.world().activeScene()->name(), "Test");
  // One entry only, as the spawned object carries no recorder.
  EXPECT_EQ(Only(j, ":destroy"), Journal{"Game:destroy"});
}

TEST_F(Scenes, KeptObjectsSurviveTheirScenesUnload) {
  Await(w.world().BeginLoadScene("Menu"));
  engine::SceneObject* root = w.world().Find("Menu root");
  ASSERT_NE(root, nullptr);
  auto& child = w.Create("Child", root);
  w.world().KeepAcrossScenes(child);  // takes its whole tree along
  EXPECT_EQ(root->scene(), &w.world().persistentScene());
  EXPECT_TRUE(root->scene()->persistent());
  EXPECT_EQ(w.world().FindScene("Kept"), nullptr);  // not one of the loaded scenes
  Await(w.world().BeginUnloadScene("Menu"));
  // Compares the pointer, so it must be the same object and not a rebuilt one.
  EXPECT_EQ(w.world().Find("Menu root"), root);
  EXPECT_EQ(Only(j, ":destroy"), Journal{});
}

TEST_F(Scenes, RefusedSceneLeavesNothingBehind) {
  auto op = w.world().BeginLoadScene("Broken");
  // A refused load still counts as done, so waiting on isDone ends; failed tells the two outcomes
  // apart.
  Await(op);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(w.world().FindScene("Broken"), nullptr);
  EXPECT_EQ(w.world().Find("half built"), nullptr);
}

TEST_F(Scenes, TransitionThroughLoadingSceneTakesTheSameFramesEveryRun) {
  Await(w.world().BeginLoadScene("Menu"));
  auto load = w.world().BeginLoadScene("Loading");
  int frames = Await(load);
  auto unload = w.world().BeginUnloadScene("Menu");
  frames += Await(unload);
  auto game = w.world().BeginLoadScene("Game");
  frames += Await(game);
  frames += Await(w.world().BeginUnloadScene("Loading"));
  ASSERT_TRUE(w.world().MakeSceneActive(*w.world().FindScene("Game")));
  // Covers four operations, as the first load of Menu is not counted. Two loads at 2 frames each
  // leave 4 frames for the two unloads.
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(w.world().activeScene()->name(), "Game");
  EXPECT_EQ(w.world().sceneCount(), 2);  // Test and Game
}

}  // namespace
