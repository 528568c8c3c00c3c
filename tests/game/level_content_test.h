#pragma once
// A headless world with physics, silent audio and the game's registry over a
// temporary content folder whose "Game" scene a test writes and loads.

#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "game/level/GameManager.h"
#include "game/registry.h"

namespace gametest {

class LevelContentTest : public ::testing::Test {
protected:
  LevelContentTest(std::uint64_t seed, double step) : w(seed, step) {}

  void SetUp() override {
    w.physics();
    slicefield::RegisterContentTypes(registry, w.audio());
    ASSERT_TRUE(registry.Problems().empty()) << registry.Problems().front();
  }

  // What enemy templates made by tests name: the animator controller "enemy"
  // (with its "Dead" trigger) and the shipped clips "enemy_hit", "enemy_destroyed" and "miss".
  void WriteEnemyBasics() {
    const auto audio = std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "content" / "audio";
    std::filesystem::create_directories(content.path() / "audio");
    for (const char* clip : {"enemy_hit.wav", "enemy_destroyed.wav", "miss.wav"})
      std::filesystem::copy_file(audio / clip, content.path() / "audio" / clip);
    content.Write("animators/enemy.json", R"({
      "parameters": [{"name": "Dead", "type": "trigger"}],
      "states": [{"name": "Walk"}, {"name": "Dead"}],
      "defaultState": "Walk",
      "transitions": [{"anyState": true, "to": "Dead", "conditions": [{"parameter": "Dead", "mode": "if"}],
                       "duration": 0, "canTransitionToSelf": false}]})");
  }

  // Loads the content folder, then the scene "Game", and takes its level
  // controller (if it has one). A refused folder is a test failure; a refused
  // scene only returns false, for tests that expect the refusal.
  bool LoadGame() {
    if (!db.Load(content.path())) {
      ADD_FAILURE() << db.error().Text();
      return false;
    }
    w.world().SetSceneSource(&scenes);
    auto load = w.world().BeginLoadScene("Game");
    for (int i = 0; i < 10 && load && !load->isDone(); ++i) w.StepFrames(1);
    if (!load || !load->isDone() || load->failed()) return false;
    manager = Game::GameManager::instance.get();
    return true;
  }

  engine::testing::TempDir content{"content"};
  engine::Registry registry;
  engine::ContentDatabase db{registry};
  engine::ContentSceneSource scenes{db};
  engine::testing::HeadlessWorld w;
  Game::GameManager* manager = nullptr;
};

}  // namespace gametest
