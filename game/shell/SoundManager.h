#pragma once
// The one sound player of the whole run: a single channel, so a new sound
// cuts the one playing (several enemies hit in one frame: only the last is
// heard). It plays either a kind looked up in its sound table or a clip
// handed to it. The channel is the AudioSource on the player's own object.
// A second channel, added to that object, plays the buttons' clicks: the
// player is kept across scenes, so a click on a button that leaves the scene
// plays whole, and a click never cuts the sound playing.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/Sound.h"
#include "game/shell/SoundCollection.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace Global {

class SoundManager : public engine::Component {
public:
  static engine::Ref<SoundManager> Instance;

  template <class V>
  void Fields(V& v) {
    v("_soundCollection", _soundCollection);
  }

  void OnCreate() override;

  // The table's clip for the kind; a kind with no entry leaves the channel
  // without a clip, which silences it.
  void PlaySound(Sound sound);
  // A null clip silences the channel.
  void PlaySoundAsset(const engine::AudioClip* soundAsset);
  // A one-shot on the clicks' channel: clicks overlap each other.
  void PlayClick(const engine::AudioClip* click);

private:
  void PlayOnChannel(const engine::AudioClip* clip);

  engine::Ref<engine::AudioSource> _audioSource;
  engine::Ref<engine::AudioSource> _clicks;
  const SoundCollection* _soundCollection = nullptr;
};

}  // namespace Global
