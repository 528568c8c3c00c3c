#pragma once
// The sound table: each entry pairs a kind of sound with its clip. A content
// record, shared and read-only.

#include <vector>

#include "game/shell/Sound.h"
#include "game/shell/SoundAsset.h"

namespace engine {
class AudioClip;
}  // namespace engine

struct SoundCollection {
  std::vector<const SoundAsset*> soundClips;

  template <class V>
  void Fields(V& v) {
    v("soundClips", soundClips);
  }

  // The clip of the first entry of that kind; none when no entry matches.
  const engine::AudioClip* GetSoundClip(Global::Sound soundType) const;
};
