#pragma once
// An audio channel on a scene object. It holds one clip: Play starts it from
// the beginning (playing again restarts it, cutting what it played), Stop
// silences the channel; with `loop` the clip starts over each time it ends.
// PlayOnce plays any clip once on top, overlapping
// other one-shots and the channel's clip, and leaves the channel's clip as it
// is. Everything it plays is heard at `volume` x the master volume
// (AudioListener), and stops when the source is disabled or destroyed; a
// source that is not active and enabled refuses to play, with a warning.
//
// It plays through the world's AudioSystem; in a world without one it plays
// nothing and says so once.

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
  ~AudioSource() override;

  const AudioClip* clip() const { return clip_; }
  // Takes effect at the next Play; what is sounding goes on.
  void clip(const AudioClip* clip) { clip_ = clip; }
  // Takes effect at the next Play.
  bool loop = false;
  float volume() const { return volume_; }
  // Clamped to 0..1 (NaN is ignored); reaches what is already playing.
  void volume(float value);

  // Without a clip it only cuts what the last Play started.
  void Play();
  // Stops the channel's clip and its one-shots.
  void Stop();
  // Whether the clip started by the last Play is sounding (one-shots do not count).
  bool isPlaying() const;
  // volumeScale multiplies `volume` for this sound; a null clip plays nothing.
  void PlayOnce(const AudioClip* clip, float volumeScale = 1.0f);

  template <class V>
  void Fields(V& v) {
    v("clip", clip_);
    v("volume", volume_);
    v("loop", loop);
  }
  template <class V>
  void Methods(V& v) {
    v("Play", &AudioSource::Play);
    v("Stop", &AudioSource::Stop);
  }

  void OnCreate() override;
  void OnDeactivated() override;
  void OnRemoved() override;

private:
  // The system and this source's channel on it, opened on first use; nullptr
  // when the world has no audio system.
  AudioSystem* Connect();
  // The system, only if already connected and still alive.
  AudioSystem* Connected() const;
  void Disconnect();
  bool CanPlay(const char* operation);

  const AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  AudioSystem* system_ = nullptr;
  std::weak_ptr<LifetimeToken> systemLife_;
  AudioChannelId channel_ = 0;
  bool warnedNoSystem_ = false;
};

}  // namespace engine
