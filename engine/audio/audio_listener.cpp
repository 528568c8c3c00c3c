/*
 * Keeps the one master volume within range and raises the event only when the stored value really
 * changes.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_volume.h"

namespace engine {

void AudioListener::volume(float value) {
  const float next = ClampVolume(value, volume_);
  if (next == volume_) return;
  volume_ = next;
  volumeChanged().Raise(volume_);
}

Event<float>& AudioListener::volumeChanged() {
  static Event<float> event;
  return event;
}

}  // namespace engine
