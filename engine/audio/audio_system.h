#pragma once
// The world's audio service: owns the backend, keeps it at the master volume
// and on the world's unscaled clock (sounds play on while the time scale is
// 0), and serves the channels of AudioSource components. The backend's clock
// is set at the start of every frame and before every request.
//
// It registers itself as the world's AudioSystem service and removes itself
// when destroyed; it must not outlive its world.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/lifetime.h"
#include "engine/core/world.h"

namespace engine {

class AudioSystem : public HasLifetime {
public:
  // A null backend stands in when none is given.
  explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem();

  World& world() const { return world_; }
  AudioBackend& backend() { return *backend_; }
  // The backend as its concrete type, or nullptr (tests read the null backend's history).
  template <class T>
  T* backendAs() {
    return dynamic_cast<T*>(backend_.get());
  }

  // nullptr, with an error logged, when the file cannot be read.
  std::unique_ptr<AudioClip> LoadClip(const std::filesystem::path& path);
  // See AudioBackend::DecodeAhead.
  void DecodeAhead(const std::vector<std::filesystem::path>& paths) { backend_->DecodeAhead(paths); }

  // The channel operations of AudioBackend, on the world's clock.
  AudioChannelId OpenChannel();
  void CloseChannel(AudioChannelId channel);
  void SetChannelVolume(AudioChannelId channel, float volume);
  void SetChannelLooping(AudioChannelId channel, bool looping);
  void Play(AudioChannelId channel, const AudioClip* clip);
  void PlayOnce(AudioChannelId channel, const AudioClip& clip, float volumeScale);
  void Stop(AudioChannelId channel);
  bool IsPlaying(AudioChannelId channel);

private:
  AudioBackend& Synced();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  Subscription hook_;
  Subscription volumeChanged_;
};

}  // namespace engine
