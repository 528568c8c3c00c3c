#pragma once
// The background music: one clip that loops for the whole run, in the menus
// and the levels alike, on the AudioSource of its own object (a channel of
// its own, so effects never cut it, under the master volume like every
// sound). The source's `volume` keeps it below the effects. A single
// instance kept across scenes: a second copy in a later scene removes its
// object, and the music goes on without a restart.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace Global {

class MusicPlayer : public engine::Component {
public:
  static engine::Ref<MusicPlayer> Instance;

  void OnCreate() override;
  void OnStart() override;

  bool playing() const;

private:
  engine::Ref<engine::AudioSource> _source;
};

}  // namespace Global
