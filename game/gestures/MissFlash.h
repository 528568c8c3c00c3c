#pragma once
// The reaction to a slice that touched no enemy (a tap on empty ground, a cut
// through nothing, a loop around nothing): a ring that widens and thins out
// where the stroke ended, facing the camera, and a soft "miss" clip played on
// an AudioSource of its own (added if its object has none), so a miss never
// cuts what the sound player is playing. The cursor controller calls Show at
// such a release; presses the UI took (a page's or a panel's buttons) show
// nothing.
//
// Sits on a child of the cursor with a LineRenderer (the ring). It runs on
// unscaled time, so the ring also plays out while the level is paused.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class LineRenderer;
}  // namespace engine

namespace Game {

class MissFlash : public engine::Component {
public:
  engine::Color colour{1.0f, 0.35f, 0.3f, 0.9f};
  // Seconds from the release until the ring is gone.
  float duration = 0.35f;
  // World units on the cursor plane, at the start and the end of the flash.
  float startRadius = 0.03f;
  float endRadius = 0.12f;
  float width = 0.015f;
  int segments = 32;
  const engine::AudioClip* missSound = nullptr;

  template <class V>
  void Fields(V& v) {
    v("colour", colour);
    v("duration", duration);
    v("startRadius", startRadius);
    v("endRadius", endRadius);
    v("width", width);
    v("segments", segments);
    v("missSound", missSound);
  }

  void OnCreate() override;
  void OnUpdate() override;

  // Starts the flash at `centre` (world space), seen from `camera`.
  void Show(engine::Vec3 centre, const engine::Camera* camera);

  bool showing() const { return _remaining > 0.0f; }
  int timesShown() const { return _timesShown; }
  engine::Vec3 centre() const { return _centre; }

private:
  void DrawRing(float progress);

  engine::Ref<engine::LineRenderer> _ring;
  engine::Ref<engine::AudioSource> _voice;
  engine::Vec3 _centre{0.0f};
  engine::Vec3 _right{1.0f, 0.0f, 0.0f};
  engine::Vec3 _up{0.0f, 1.0f, 0.0f};
  float _remaining = 0.0f;
  int _timesShown = 0;
};

}  // namespace Game
