#pragma once
// A sound on/off button (the pause menu's): Toggle silences the master volume,
// or gives back the volume it had before it was silenced (full volume when
// that is not known, as after a restart with the sound off). The label says
// which: "Sound: on" or "Sound: off".

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace Global {

class SoundToggle : public engine::Component {
public:
  engine::Ref<engine::Text> label;

  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
  template <class V>
  void Methods(V& v) {
    v("Toggle", &SoundToggle::Toggle);
  }

  void OnUpdate() override;
  void Toggle();

private:
  float _volumeBeforeSilence = 1.0f;
};

}  // namespace Global
