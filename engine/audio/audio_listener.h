#pragma once
// The master volume: what the player hears of every sound, from 0 (silent)
// to 1 (full). One for the whole program, not persisted: each run starts at 1.
// A change reaches the sounds already playing.

#include "engine/core/event.h"

namespace engine {

class AudioListener {
public:
  static float volume() { return volume_; }
  // Clamped to 0..1; NaN is ignored.
  static void volume(float value);

  // Raised with the new volume on every change; audio systems follow it.
  static Event<float>& volumeChanged();

private:
  static inline float volume_ = 1.0f;
};

}  // namespace engine
