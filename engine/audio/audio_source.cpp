/*
 * Plays one scene object's sounds through a channel on the world's audio system. Play and PlayOnce
 * open the channel when first needed, while the volume setter, Stop and isPlaying use only a
 * channel that already exists. Disabling silences the channel but keeps it; removal or destruction
 * closes it.
 */
#include "engine/audio/audio_source.h"

#include <fmt/format.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_volume.h"
#include "engine/core/log.h"

namespace engine {

AudioSource::~AudioSource() { Disconnect(); }

// `system_` is a raw pointer that may outlive its target, so the weak token decides whether it can
// be used.
AudioSystem* AudioSource::Connected() const { return systemLife_.expired() ? nullptr : system_; }

AudioSystem* AudioSource::Connect() {
  if (AudioSystem* system = Connected()) return system;
  system_ = world().Service<AudioSystem>();
  // Any old id belonged to a system that is gone.
  channel_ = 0;
  if (!system_) {
    systemLife_.reset();
    if (!warnedNoSystem_) {
      warnedNoSystem_ = true;
      Log::Warning(fmt::format("AudioSource on '{}' has no audio system to play through", object().name()));
    }
    return nullptr;
  }
  systemLife_ = system_->lifetime();
  channel_ = system_->OpenChannel();
  return system_;
}

// Clearing the state makes a second call harmless: after OnRemoved, the destructor finds nothing
// to close.
void AudioSource::Disconnect() {
  if (AudioSystem* system = Connected()) system->CloseChannel(channel_);
  system_ = nullptr;
  systemLife_.reset();
  channel_ = 0;
}

void AudioSource::volume(float value) {
  volume_ = ClampVolume(value, volume_);
  if (AudioSystem* system = Connected()) system->SetChannelVolume(channel_, volume_);
}

bool AudioSource::CanPlay(const char* operation) {
  if (running()) return true;
  Log::Warning(fmt::format("AudioSource on '{}' is disabled: {} ignored", object().name(), operation));
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioSystem* system = Connect();
  if (!system) return;
  // A volume set before the channel existed reached only the field, so it is sent again here.
  system->SetChannelVolume(channel_, ClampVolume(volume_, 1.0f));
  // Must come before Play, since looping takes effect from the channel's next Play.
  system->SetChannelLooping(channel_, loop);
  system->Play(channel_, clip_);
}

void AudioSource::PlayOnce(const AudioClip* clip, float volumeScale) {
  if (!clip || !CanPlay("PlayOnce")) return;
  AudioSystem* system = Connect();
  if (!system) return;
  system->SetChannelVolume(channel_, ClampVolume(volume_, 1.0f));
  system->PlayOnce(channel_, *clip, volumeScale);
}

void AudioSource::Stop() {
  if (AudioSystem* system = Connected()) system->Stop(channel_);
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = Connected();
  return system && system->IsPlaying(channel_);
}

// Content writes `volume` straight into the field, past the setter's clamp.
void AudioSource::OnCreate() { volume_ = ClampVolume(volume_, 1.0f); }

void AudioSource::OnDeactivated() { Stop(); }

void AudioSource::OnRemoved() { Disconnect(); }

}  // namespace engine
