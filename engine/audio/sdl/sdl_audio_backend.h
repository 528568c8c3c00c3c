#pragma once
// Plays through the sound device with SDL2_mixer. Each open channel owns one
// mixer channel for its clip; one-shots take any idle mixer channel that no
// channel owns, and more mixer channels are allocated when none is idle, so
// one-shots never cut each other. The master volume is the mixer's own, so it
// reaches every sound already playing.
//
// A streamed clip (AudioClip::streamed) plays as the mixer's music, read from
// its file as it plays: one at a time, so a channel that plays one cuts the
// streamed clip another channel played. The mixer's master volume does not
// reach its music, so the stream is kept at channel volume x master volume here.
//
// One backend may be open at a time (the mixer is a single device).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl/sdl_clip_decoding.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

struct SdlAudioOptions {
  int frequency = 44100;
  int outputChannels = 2;
  // Sample frames per mixing pass: smaller is quicker to respond, larger safer from gaps.
  int chunkSize = 1024;
};

class SdlAudioBackend : public AudioBackend {
public:
  // nullptr, with the reason in `error`, when no device can be opened.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error, const SdlAudioOptions& options = {});
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::unique_ptr<AudioClip> LoadClip(const std::filesystem::path& path) override;
  // On threads of their own (none on the web, where each decodes when loaded).
  void DecodeAhead(const std::vector<std::filesystem::path>& paths) override;

  AudioChannelId OpenChannel() override;
  void CloseChannel(AudioChannelId channel) override;
  void SetChannelVolume(AudioChannelId channel, float volume) override;
  void SetChannelLooping(AudioChannelId channel, bool looping) override;

  void Play(AudioChannelId channel, const AudioClip* clip) override;
  void PlayOnce(AudioChannelId channel, const AudioClip& clip, float volumeScale) override;
  void Stop(AudioChannelId channel) override;
  bool IsPlaying(AudioChannelId channel) const override;

  void SetMasterVolume(float volume) override;

  // The device as opened (it may differ from what was asked for).
  int frequency() const { return frequency_; }
  int outputChannels() const { return outputChannels_; }
  // Mixer channels allocated so far.
  int mixerChannelCount() const { return static_cast<int>(slots_.size()); }
  // How many one-shots are sounding now.
  int oneShotsPlaying() const;

private:
  struct Slot {
    AudioChannelId owner = 0;
    bool dedicated = false;
    float scale = 1.0f;
  };
  struct Channel {
    int slot = -1;
    float volume = 1.0f;
    bool looping = false;
  };

  SdlAudioBackend(std::uint64_t device, int frequency, int outputChannels, int bytesPerFrame);
  int IdleSlot();
  // The decoded samples of a clip this device loaded, or nullptr (logged).
  Mix_Chunk* ChunkOf(const AudioClip& clip) const;
  _Mix_Music* StreamOf(const AudioClip& clip) const;
  std::unique_ptr<AudioClip> LoadStreamed(const std::filesystem::path& path, double length);
  void StartOn(int slot, const AudioClip& clip, float volume, bool looping = false);
  void StartStream(AudioChannelId channel, const AudioClip& clip, const Channel& state);
  // Ends the stream if `channel` plays it.
  void StopStream(AudioChannelId channel);
  void UpdateStreamVolume();

  std::uint64_t device_;
  int frequency_;
  int outputChannels_;
  int bytesPerFrame_;
  std::vector<Slot> slots_;
  std::unordered_map<AudioChannelId, Channel> channels_;
  AudioChannelId nextChannel_ = 1;
  // The channel whose clip is the stream (0: none), and the master volume it is heard at.
  AudioChannelId streamOwner_ = 0;
  float masterVolume_ = 1.0f;
  // Finished before the device closes; what nobody took is freed after (memory only then).
  ClipsDecodedAhead ahead_;
};

}  // namespace engine
