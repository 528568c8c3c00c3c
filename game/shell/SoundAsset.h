#pragma once
// One entry of the sound table: a kind of sound and the clip played for it.

#include "game/shell/Sound.h"

namespace engine {
class AudioClip;
}  // namespace engine

struct SoundAsset {
  Global::Sound soundType = Global::Sound::BUTTON_CLICK;
  const engine::AudioClip* soundClip = nullptr;

  template <class V>
  void Fields(V& v) {
    v("soundType", soundType);
    v("soundClip", soundClip);
  }
};
