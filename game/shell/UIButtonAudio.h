#pragma once
// Gives every button of the scenes loaded at its start, hidden ones included,
// a click sound. Clicks play on the sound player's clicks channel, which
// outlives the scene, so a button that changes the scene still clicks whole;
// with no sound player they are one-shots on a channel of this component's
// own. Either way they never cut the sound player. Buttons made
// later click once code that makes them hands them to Bind (BindClick finds
// the world's one UIButtonAudio); each UIButtonAudio adds its own listener,
// so two of them make every click sound twice.

#include <unordered_map>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class AudioClip;
class Button;
class World;
}  // namespace engine

class UIButtonAudio : public engine::Component {
public:
  const engine::AudioClip* clickSound = nullptr;
  // Added to this component's object when it is created.
  engine::Ref<engine::AudioSource> audioSource;

  template <class V>
  void Fields(V& v) {
    v("clickSound", clickSound);
  }
  template <class V>
  void Methods(V& v) {
    v("PlayClick", &UIButtonAudio::PlayClick);
  }

  void OnCreate() override;
  void OnStart() override;

  void PlayClick();
  // Makes `button` click; binding a button again keeps it at one click.
  void Bind(engine::Button& button);

private:
  // One click subscription per bound button; a destroyed button's ends with it.
  std::unordered_map<const engine::Button*, engine::Subscription> _clicks;
};

// Binds a button made at run time to the world's UIButtonAudio, if it has one.
void BindClick(engine::World& world, engine::Button& button);
