#pragma once
// A backend that plays nothing but keeps account: every sound started, on
// which channel, how loud and when, and which sounds are still sounding by
// their clips' lengths on the clock it is given. Headless runs use it, and
// tests read it.
//
// Clips are checked and measured from their file headers, so a file a real
// device would refuse is refused here too.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// One sound as it was started.
struct PlayedSound {
  std::string clip;
  AudioChannelId channel = 0;
  // As heard when it started: channel volume x one-shot scale x master volume.
  float volume = 0.0f;
  bool oneShot = false;
  // The clock (unscaled seconds) when it started.
  double time = 0.0;
};

// A sound still sounding.
struct SoundingVoice {
  std::string clip;
  AudioChannelId channel = 0;
  bool oneShot = false;
  // As heard now, after every volume change since it started.
  float volume = 0.0f;
  double started = 0.0;
  double ends = 0.0;
};

class NullAudioBackend : public AudioBackend {
public:
  std::unique_ptr<AudioClip> LoadClip(const std::filesystem::path& path) override;

  AudioChannelId OpenChannel() override;
  void CloseChannel(AudioChannelId channel) override;
  void SetChannelVolume(AudioChannelId channel, float volume) override;
  void SetChannelLooping(AudioChannelId channel, bool looping) override;

  void Play(AudioChannelId channel, const AudioClip* clip) override;
  void PlayOnce(AudioChannelId channel, const AudioClip& clip, float volumeScale) override;
  void Stop(AudioChannelId channel) override;
  bool IsPlaying(AudioChannelId channel) const override;

  void SetMasterVolume(float volume) override;
  void Advance(double now) override;

  // Every sound started, in order.
  const std::vector<PlayedSound>& history() const { return history_; }
  void ClearHistory() { history_.clear(); }
  // The sounds still sounding, in the order they started.
  std::vector<SoundingVoice> voices() const;
  float masterVolume() const { return master_; }
  std::size_t openChannelCount() const { return channels_.size(); }
  double now() const { return now_; }

private:
  struct Voice {
    std::string clip;
    AudioChannelId channel = 0;
    bool oneShot = false;
    float scale = 1.0f;
    double started = 0.0;
    double ends = 0.0;
  };
  struct Channel {
    float volume = 1.0f;
    bool looping = false;
  };

  void Start(AudioChannelId channel, const AudioClip& clip, bool oneShot, float scale);
  float Heard(const Channel& channel, float scale) const;
  void Prune();

  std::map<AudioChannelId, Channel> channels_;
  AudioChannelId nextChannel_ = 1;
  std::vector<Voice> voices_;
  std::vector<PlayedSound> history_;
  float master_ = 1.0f;
  double now_ = 0.0;
};

}  // namespace engine
