#pragma once
// A headless world with a content database over a temporary content tree,
// its scenes plugged in, and a journal the test components write to.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "test_types.h"

namespace contenttest {

using Journal = std::vector<std::string>;

class ContentWorld : public ::testing::Test {
protected:
  ContentWorld() {
    RegisterTestTypes(registry);
    Journaled::journal = &journal;
  }
  ~ContentWorld() override { Journaled::journal = nullptr; }

  // Loads the tree written so far and gives the world its scenes.
  void Load() {
    ASSERT_TRUE(db.Load(content.path())) << db.error().Text();
    w.world().SetSceneSource(&scenes);
  }

  // Steps until the operation is done.
  void Await(const std::shared_ptr<engine::SceneOperation>& op) {
    ASSERT_TRUE(op);
    for (int i = 0; i < 10 && !op->isDone(); ++i) w.StepFrames(1);
    ASSERT_TRUE(op->isDone());
  }

  engine::testing::TempDir content{"content"};
  engine::Registry registry;
  engine::ContentDatabase db{registry};
  engine::ContentSceneSource scenes{db};
  engine::testing::HeadlessWorld w;
  Journal journal;
};

}  // namespace contenttest
