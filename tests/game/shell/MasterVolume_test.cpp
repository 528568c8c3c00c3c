// The master volume outlives a run: the progress file keeps it, a file
// without it plays at full volume, and the pause menu's sound button turns
// the sound off and on again.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/ui/text.h"
#include "game/level/GameManager.h"
#include "game/shell/LevelLaunch.h"
#include "tests/game/shipped_game.h"

namespace {

class MasterVolumeKept : public menutest::ShippedGame {
protected:
  // Boots a fresh run on the progress file, into a paused level.
  void PausedLevel() {
    Start().BootTo("Menu");
    ASSERT_TRUE(LaunchLevel(1));
    ASSERT_TRUE(run().WaitForScene("Game"));
    if (Game::GameManager::instance->state() == Game::State::Tutorial) Game::GameManager::instance->StartFromTutorial();
    run().w().StepFrames(2);
    ASSERT_TRUE(run().signals().Back());
    run().w().StepFrames(2);
    ASSERT_EQ(Game::GameManager::instance->state(), Game::State::Pause);
  }
  std::string Label() {
    const engine::SceneObject* label = run().Find("Canvas Pause/Sound/Label");
    return label ? label->Find<engine::Text>()->text : "<no sound button>";
  }
  void TapSound() {
    const engine::SceneObject* button = run().Find("Canvas Pause/Sound");
    ASSERT_NE(button, nullptr);
    run().Tap(*button);
  }
  // Read from the file once the run has ended.
  std::optional<int> StoredOnDisk() {
    auto store = OpenProgress();
    if (!store) {
      ADD_FAILURE() << "the progress file cannot be opened";
      return std::nullopt;
    }
    if (!store->HasKey("MasterVolume")) return std::nullopt;
    return store->GetInt("MasterVolume");
  }
};

TEST_F(MasterVolumeKept, TheStoredVolumeIsHeardAtTheNextStart) {
  const struct {
    const char* name;
    std::optional<int> stored;
    float heard;
  } cases[] = {{"a file without the key", std::nullopt, 1.0f},
               {"sound off", 0, 0.0f},
               {"four tenths", 40, 0.4f},
               {"full", 100, 1.0f}};
  for (const auto& c : cases) {
    engine::AudioListener::volume(0.7f);  // whatever an earlier run left
    Seed([&](engine::KeyValueStore& store) {
      if (c.stored) {
        store.SetInt("MasterVolume", *c.stored);
      } else {
        store.DeleteKey("MasterVolume");
      }
    });
    Start().BootTo("Menu");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.heard) << c.name;
    EXPECT_FLOAT_EQ(run().w().audioHistory().masterVolume(), c.heard) << c.name;
    Quit();
  }
}

TEST_F(MasterVolumeKept, ThePauseMenuTurnsTheSoundOffAndOnAcrossRestarts) {
  PausedLevel();
  EXPECT_EQ(Label(), "Sound: on");
  TapSound();
  EXPECT_EQ(Label(), "Sound: off");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  Quit();
  EXPECT_EQ(StoredOnDisk(), 0);

  PausedLevel();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(Label(), "Sound: off");
  TapSound();
  EXPECT_EQ(Label(), "Sound: on");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  Quit();
  EXPECT_EQ(StoredOnDisk(), 100);
}

}  // namespace
