/*
 * Carries the master volume between the listener and the store: the change handler records a new
 * value and marks it unwritten, and OnUpdate flushes it.
 */
#include "game/shell/MasterVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/platform/key_value_store.h"

namespace Global {

void MasterVolume::OnCreate() {
  _store = world().Service<engine::KeyValueStore>();
  const int stored = _store && _store->HasKey(kKey) ? std::clamp(_store->GetInt(kKey, 100), 0, 100) : 100;
  engine::AudioListener::volume(static_cast<float>(stored) / 100.0f);
  // Subscribed only after the stored volume is set, so restoring it is not written back as a
  // change.
  _changes = engine::AudioListener::volumeChanged().Subscribe([this](float volume) {
    if (!_store) return;
    // Rounds to the nearest hundredth: 0.756 is stored as 76, where a plain cast would give 75.
    _store->SetInt(kKey, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)));
    _unwritten = true;
  });
}

void MasterVolume::OnUpdate() {
  if (!_unwritten || !_store) return;
  _unwritten = false;
  _store->Flush();
}

}  // namespace Global
