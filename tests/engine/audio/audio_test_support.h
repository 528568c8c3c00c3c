#pragma once
// Shared by the audio tests: where the generated sounds live, and a guard that
// puts the program-wide master volume back after a test changes it.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null/null_audio_backend.h"

namespace audiotest {

// The sounds scripts/make_sounds.py generates: the game's WAVs in
// content/audio, and the OGG twin of the victory fanfare, which only the
// tests read, beside them.
inline std::filesystem::path GeneratedSound(const std::string& file) {
  const std::filesystem::path source(SLICEFIELD_SOURCE_DIR);
  if (std::filesystem::path(file).extension() == ".ogg") return source / "tests" / "engine" / "audio" / "data" / file;
  return source / "content" / "audio" / file;
}

class MasterVolumeGuard {
public:
  MasterVolumeGuard() { engine::AudioListener::volume(1.0f); }
  ~MasterVolumeGuard() { engine::AudioListener::volume(1.0f); }
};

// Volumes and times are products and sums of floats, so they compare closely, not exactly.
inline void ExpectHistory(const std::vector<engine::PlayedSound>& actual,
                          const std::vector<engine::PlayedSound>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("history entry " + std::to_string(i));
    EXPECT_EQ(actual[i].clip, expected[i].clip);
    EXPECT_EQ(actual[i].channel, expected[i].channel);
    EXPECT_NEAR(actual[i].volume, expected[i].volume, 1e-6);
    EXPECT_EQ(actual[i].oneShot, expected[i].oneShot);
    EXPECT_NEAR(actual[i].time, expected[i].time, 1e-9);
  }
}

struct VoiceSummary {
  std::string clip;
  bool oneShot = false;
  float volume = 0.0f;
};

inline std::vector<VoiceSummary> Voices(const engine::NullAudioBackend& backend) {
  std::vector<VoiceSummary> out;
  for (const auto& v : backend.voices()) out.push_back({v.clip, v.oneShot, v.volume});
  return out;
}

inline void ExpectVoices(const engine::NullAudioBackend& backend, const std::vector<VoiceSummary>& expected) {
  const auto actual = Voices(backend);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("voice " + std::to_string(i));
    EXPECT_EQ(actual[i].clip, expected[i].clip);
    EXPECT_EQ(actual[i].oneShot, expected[i].oneShot);
    EXPECT_NEAR(actual[i].volume, expected[i].volume, 1e-6);
  }
}

}  // namespace audiotest
