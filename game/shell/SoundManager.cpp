/*
 * Plays through two sources on one object: the one found there gets a new clip for each sound,
 * while the one attached here takes clicks as one-shots.
 */
#include "game/shell/SoundManager.h"

#include <fmt/format.h>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"

namespace Global {

engine::Ref<SoundManager> SoundManager::Instance;

void SoundManager::OnCreate() {
  const bool claimed = engine::ClaimSingleInstance(Instance, *this);
  if (claimed) world().KeepAcrossScenes(object());
  // Looked up before the clicks' source is attached, so the search cannot return the clicks'
  // channel on an object that has no source of its own.
  _audioSource = Find<engine::AudioSource>();
  if (claimed && !_audioSource) engine::Log::Warning("SoundManager: no AudioSource on its object, no sound will play");
  if (claimed) _clicks = &object().Attach<engine::AudioSource>();
}

void SoundManager::PlaySound(Sound sound) {
  if (!_soundCollection) {
    engine::Log::Warning(fmt::format("SoundManager: no SoundCollection, {} is not played", engine::EnumName(sound)));
    return;
  }
  PlayOnChannel(_soundCollection->GetSoundClip(sound));
}

void SoundManager::PlaySoundAsset(const engine::AudioClip* soundAsset) { PlayOnChannel(soundAsset); }

void SoundManager::PlayClick(const engine::AudioClip* click) {
  if (_clicks) _clicks->PlayOnce(click);
}

void SoundManager::PlayOnChannel(const engine::AudioClip* clip) {
  if (!_audioSource) return;
  // Assigned even when null, so a kind without a clip does not replay the sound before it.
  _audioSource->clip(clip);
  _audioSource->Play();
}

}  // namespace Global
