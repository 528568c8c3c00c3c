/*
 * Forwards clip loading and channel requests to one audio backend, after moving that backend's
 * clock to the world's unscaled time. These requests go through Synced, which advances the backend
 * and then returns it. The Input stage hook calls Synced too, so the clock moves on in frames
 * without requests. Master volume takes another route: it goes straight from AudioListener to the
 * backend, once at construction and then on each change.
 */
#include "engine/audio/audio_system.h"

#include <utility>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null/null_audio_backend.h"

namespace engine {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  backend_->SetMasterVolume(AudioListener::volume());
  volumeChanged_ =
      AudioListener::volumeChanged().Subscribe([this](float volume) { backend_->SetMasterVolume(volume); });
  world_.SetService<AudioSystem>(this);
  hook_ = world_.AddStageHook(FrameStage::Input, [this] { Synced(); });
}

AudioSystem::~AudioSystem() {
  // Another AudioSystem may have taken over the service since; clearing the entry unconditionally
  // would unregister that one.
  if (world_.Service<AudioSystem>() == this) world_.SetService<AudioSystem>(nullptr);
}

AudioBackend& AudioSystem::Synced() {
  backend_->Advance(world_.time().unscaledTime());
  return *backend_;
}

std::unique_ptr<AudioClip> AudioSystem::LoadClip(const std::filesystem::path& path) { return Synced().LoadClip(path); }

AudioChannelId AudioSystem::OpenChannel() { return Synced().OpenChannel(); }

void AudioSystem::CloseChannel(AudioChannelId channel) { Synced().CloseChannel(channel); }

void AudioSystem::SetChannelVolume(AudioChannelId channel, float volume) { Synced().SetChannelVolume(channel, volume); }

void AudioSystem::SetChannelLooping(AudioChannelId channel, bool looping) {
  Synced().SetChannelLooping(channel, looping);
}

void AudioSystem::Play(AudioChannelId channel, const AudioClip* clip) { Synced().Play(channel, clip); }

void AudioSystem::PlayOnce(AudioChannelId channel, const AudioClip& clip, float volumeScale) {
  Synced().PlayOnce(channel, clip, volumeScale);
}

void AudioSystem::Stop(AudioChannelId channel) { Synced().Stop(channel); }

bool AudioSystem::IsPlaying(AudioChannelId channel) { return Synced().IsPlaying(channel); }

}  // namespace engine
