/*
 * Finds a clip by a linear scan that skips null entries.
 */
#include "game/shell/SoundCollection.h"

const engine::AudioClip* SoundCollection::GetSoundClip(Global::Sound soundType) const {
  for (const SoundAsset* entry : soundClips)
    if (entry && entry->soundType == soundType) return entry->soundClip;
  return nullptr;
}
