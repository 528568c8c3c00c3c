#pragma once
// Keeps the master volume across runs: in the progress store under
// "MasterVolume", in hundredths (0 silent, 100 full). At creation the stored
// volume is set, or full volume when the store holds none; every change of
// the master volume from then on is stored, and written out at the end of
// the frame it happened in (a slider's drag writes once a frame, not once an
// event). Sits on the sound player's object, which is kept across scenes.

#include "engine/core/component.h"
#include "engine/core/subscription.h"

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace Global {

class MasterVolume : public engine::Component {
public:
  static constexpr const char* kKey = "MasterVolume";

  template <class V>
  void Fields(V&) {}

  void OnCreate() override;
  void OnUpdate() override;

private:
  engine::KeyValueStore* _store = nullptr;
  engine::Subscription _changes;
  bool _unwritten = false;
};

}  // namespace Global
