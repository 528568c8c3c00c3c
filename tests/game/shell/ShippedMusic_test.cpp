// The background music of the shipped game, as the program boots it: one
// loop from the menu on through a level, on a channel of its own, below the
// effects and under the master volume.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null/null_audio_backend.h"
#include "tests/game/shipped_scenes.h"

namespace {

struct FullMasterVolume {
  FullMasterVolume() { engine::AudioListener::volume(1.0f); }
  ~FullMasterVolume() { engine::AudioListener::volume(1.0f); }
};

int StartsOf(engine::NullAudioBackend& audio, const std::string& clip) {
  int n = 0;
  for (const auto& played : audio.history())
    if (played.clip.find(clip) != std::string::npos) ++n;
  return n;
}

std::vector<engine::SoundingVoice> Sounding(engine::NullAudioBackend& audio, const std::string& clip) {
  std::vector<engine::SoundingVoice> out;
  for (const auto& voice : audio.voices())
    if (voice.clip.find(clip) != std::string::npos) out.push_back(voice);
  return out;
}

// Sounds of play to compare the music with: a tap on empty ground (the
// miss) and a press of the pause button (its click).
void MakeEffects(gametest::ShippedGame& game) {
  const double t = game.w.world().time().unscaledTime();
  game.w.pointer().Add(t + 0.02, engine::PointerActionType::Press, {640, 700});
  game.w.pointer().Add(t + 0.06, engine::PointerActionType::Release, {640, 700});
  game.w.StepSeconds(0.1);
  for (engine::Button* button : game.PressableButtons())
    if (button->object().name() == "Pause") game.Tap(*button);
}

TEST(ShippedMusic, OneLoopPlaysFromTheMenuThroughALevelWithoutARestart) {
  FullMasterVolume master;
  gametest::ShippedGame game;
  ASSERT_TRUE(game.Boot());
  engine::NullAudioBackend& audio = game.w.audioHistory();
  auto music = Sounding(audio, "music");
  ASSERT_EQ(music.size(), 1u) << "music in the menu";
  EXPECT_FALSE(music[0].oneShot);
  EXPECT_TRUE(std::isinf(music[0].ends)) << "it loops";
  const engine::AudioChannelId channel = music[0].channel;

  ASSERT_TRUE(LaunchLevel(1));
  ASSERT_TRUE(game.SettleIn("Game"));
  game.w.StepSeconds(40.0);  // longer than the loop itself
  MakeEffects(game);
  music = Sounding(audio, "music");
  ASSERT_EQ(music.size(), 1u) << "music in the level";
  EXPECT_EQ(music[0].channel, channel);
  EXPECT_EQ(StartsOf(audio, "music"), 1) << "never restarted";
  // The level's effects go on other channels and never cut it.
  int effects = 0;
  for (const auto& played : audio.history())
    if (played.clip.find("music") == std::string::npos) {
      ++effects;
      EXPECT_NE(played.channel, channel) << played.clip;
    }
  EXPECT_GT(effects, 0) << "the level made no sound to compare with";
}

TEST(ShippedMusic, ItIsQuieterThanEveryEffectAndFollowsTheMasterVolume) {
  FullMasterVolume master;
  gametest::ShippedGame game;
  ASSERT_TRUE(game.BootLevel(1));
  engine::NullAudioBackend& audio = game.w.audioHistory();
  game.w.StepSeconds(20.0);
  MakeEffects(game);
  auto music = Sounding(audio, "music");
  ASSERT_EQ(music.size(), 1u);
  const float heard = music[0].volume;
  EXPECT_GT(heard, 0.0f);
  int effects = 0;
  for (const auto& played : audio.history())
    if (played.clip.find("music") == std::string::npos) {
      ++effects;
      EXPECT_GT(played.volume, heard) << played.clip;
    }
  EXPECT_GT(effects, 0);

  engine::AudioListener::volume(0.5f);
  music = Sounding(audio, "music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_NEAR(music[0].volume, heard * 0.5f, 1e-5f);
  engine::AudioListener::volume(0.0f);
  EXPECT_FLOAT_EQ(Sounding(audio, "music")[0].volume, 0.0f);
}

}  // namespace
