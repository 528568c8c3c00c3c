/*
 * Claims the single instance and sets its source to loop at creation, then starts playback in
 * OnStart unless the source is already playing.
 */
#include "game/shell/MusicPlayer.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"

namespace Global {

engine::Ref<MusicPlayer> MusicPlayer::Instance;

void MusicPlayer::OnCreate() {
  // A copy that loses the claim leaves with `_source` unset, so its OnStart starts no second
  // track.
  if (!engine::ClaimSingleInstance(Instance, *this)) return;
  world().KeepAcrossScenes(object());
  _source = Find<engine::AudioSource>();
  if (!_source) {
    engine::Log::Warning("MusicPlayer: no AudioSource on its object, no music will play");
    return;
  }
  _source->loop = true;
}

void MusicPlayer::OnStart() {
  if (_source && !_source->isPlaying()) _source->Play();
}

bool MusicPlayer::playing() const { return _source && _source->isPlaying(); }

}  // namespace Global
