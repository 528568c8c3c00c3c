/*
 * Plays a short ring animation and a sound for a missed stroke. Show stores the centre and view
 * axes and starts a countdown; OnUpdate runs it down and redraws through DrawRing until it hits
 * zero and the ring is hidden. A new Show restarts a flash still running.
 */
#include "game/gestures/MissFlash.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"

namespace Game {

void MissFlash::OnCreate() {
  _voice = Find<engine::AudioSource>();
  if (!_voice) _voice = &object().Attach<engine::AudioSource>();
  _ring = Find<engine::LineRenderer>();
  if (!_ring) {
    engine::Log::Warning("MissFlash: no LineRenderer on its object, a miss will only be heard");
    return;
  }
  _ring->useWorldSpace = true;
  _ring->loop = true;
  _ring->alignment = engine::LineAlignment::View;
  _ring->enabled(false);
}

void MissFlash::Show(engine::Vec3 centre, const engine::Camera* camera) {
  ++_timesShown;
  _centre = centre;
  // With no camera the axes of the last call stay, at first world x and y.
  if (camera) {
    // The ring lies on the cursor plane, square to the view.
    _right = camera->node().right();
    _up = camera->node().up();
  }
  // A zero or negative duration shows no ring, but the sound still plays.
  _remaining = std::max(duration, 0.0f);
  if (_ring) {
    _ring->enabled(_remaining > 0.0f);
    DrawRing(0.0f);
  }
  if (_voice && missSound) {
    _voice->clip(missSound);
    _voice->Play();
  }
}

void MissFlash::OnUpdate() {
  if (_remaining <= 0.0f) return;
  _remaining -= world().time().unscaledFrameTime();
  if (_remaining <= 0.0f) {
    _remaining = 0.0f;
    if (_ring) _ring->enabled(false);
    return;
  }
  // With duration 0.35 and 0.14 left, progress is 0.6.
  DrawRing(1.0f - _remaining / duration);
}

void MissFlash::DrawRing(float progress) {
  if (!_ring) return;
  // Eased out: it opens fast and settles, thinning and fading as it goes.
  const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
  // Halfway through, eased is 0.75, so the default radii give 0.03 + 0.09 * 0.75 = 0.0975.
  const float radius = startRadius + (endRadius - startRadius) * eased;
  // Fewer than three points would enclose nothing. The first point isn't repeated, as the
  // renderer's loop closes the ring.
  const int count = std::max(segments, 3);
  std::vector<engine::Vec3> points(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
    points[static_cast<size_t>(i)] = _centre + radius * (std::cos(angle) * _right + std::sin(angle) * _up);
  }
  _ring->positionCount(count);
  _ring->SetPositions(points);
  _ring->startWidth = _ring->endWidth = width * (1.0f - 0.6f * progress);
  engine::Color tint = colour;
  tint.a *= 1.0f - progress;
  _ring->startColor = _ring->endColor = tint;
}

}  // namespace Game
