/*
 * Takes the listener's volume as the only on/off state, so the label and the toggle both follow
 * changes made elsewhere.
 */
#include "game/shell/SoundToggle.h"

#include "engine/audio/audio_listener.h"
#include "engine/ui/text.h"

namespace Global {

void SoundToggle::OnUpdate() {
  // The volume may change elsewhere (the settings' slider).
  if (engine::Text* text = label.get()) {
    const char* said = engine::AudioListener::volume() > 0.0f ? "Sound: on" : "Sound: off";
    if (text->text != said) text->text = said;
  }
}

void SoundToggle::Toggle() {
  const float volume = engine::AudioListener::volume();
  if (volume > 0.0f) {
    _volumeBeforeSilence = volume;
    engine::AudioListener::volume(0.0f);
  } else {
    engine::AudioListener::volume(_volumeBeforeSilence > 0.0f ? _volumeBeforeSilence : 1.0f);
  }
  // Brings the label up to date at once rather than at the next update.
  OnUpdate();
}

}  // namespace Global
