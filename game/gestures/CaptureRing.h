#pragma once
// The answer to a circle that captured enemies: a ring on the ground round
// them that closes in while the capture line shrinks onto them, then fades.
// The cursor controller calls Show with the enemies a circle captured; a
// second capture while a ring shows moves the ring to the new one.
//
// Sits on a child of the cursor with a LineRenderer (the ring). It runs on
// scaled time, like the capture it shows, so a pause holds it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class LineRenderer;
}  // namespace engine

namespace Game {

class Enemy;

class CaptureRing : public engine::Component {
public:
  engine::Color colour{1.0f, 0.84f, 0.25f, 1.0f};
  // Seconds to close (the capture line's own time), then to fade.
  float closeSeconds = 0.5f;
  float fadeSeconds = 0.25f;
  // How far outside the enemies' reach the ring starts, in world units, and
  // how much room it leaves round each enemy (times the enemy's size).
  float startMargin = 1.6f;
  float reach = 0.7f;
  float height = 0.08f;
  float width = 0.14f;
  int segments = 48;

  template <class V>
  void Fields(V& v) {
    v("colour", colour);
    v("closeSeconds", closeSeconds);
    v("fadeSeconds", fadeSeconds);
    v("startMargin", startMargin);
    v("reach", reach);
    v("height", height);
    v("width", width);
    v("segments", segments);
  }

  void OnCreate() override;
  void OnUpdate() override;

  void Show(const std::vector<const Enemy*>& captured);

  bool showing() const { return _elapsed < closeSeconds + fadeSeconds; }
  int timesShown() const { return _timesShown; }
  // On the ground, in the world.
  engine::Vec3 centre() const { return _centre; }
  // The radius it closes down to: every captured enemy inside with room to spare.
  float closedRadius() const { return _closedRadius; }
  float radius() const;

private:
  void DrawRing();

  engine::Ref<engine::LineRenderer> _ring;
  engine::Vec3 _centre{0.0f};
  float _closedRadius = 0.0f;
  // Starts "done", so nothing shows before the first capture.
  float _elapsed = 1e9f;
  int _timesShown = 0;
};

}  // namespace Game
