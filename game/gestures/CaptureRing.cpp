/*
 * Draws a ring that closes in on captured enemies and then fades. Show fixes the centre and the
 * final radius once and restarts the clock; after that OnUpdate advances the clock and DrawRing
 * works out radius, width and opacity from the elapsed time. Without a line renderer the timing
 * still runs and nothing is drawn.
 */
#include "game/gestures/CaptureRing.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "game/level/Enemy.h"

namespace Game {

void CaptureRing::OnCreate() {
  _ring = Find<engine::LineRenderer>();
  if (!_ring) {
    engine::Log::Warning("CaptureRing: no LineRenderer on its object, a capture shows no ring");
    return;
  }
  _ring->useWorldSpace = true;
  _ring->loop = true;
  _ring->alignment = engine::LineAlignment::View;
  _ring->enabled(false);
}

void CaptureRing::Show(const std::vector<const Enemy*>& captured) {
  if (captured.empty()) return;
  engine::Vec3 sum{0.0f};
  for (const Enemy* enemy : captured) sum += enemy->node().position();
  _centre = sum / static_cast<float>(captured.size());
  _centre.y = height;
  _closedRadius = 0.0f;
  for (const Enemy* enemy : captured) {
    const engine::Vec3 p = enemy->node().position();
    const float across = std::hypot(p.x - _centre.x, p.z - _centre.z);
    // The neediest enemy sets the final radius, measured flat on x and z: one 2 units out at scale
    // 1.5 with reach 0.7 needs 2 + 1.05 = 3.05.
    _closedRadius = std::max(_closedRadius, across + reach * enemy->node().worldScale().x);
  }
  ++_timesShown;
  _elapsed = 0.0f;
  if (_ring) _ring->enabled(true);
  DrawRing();
}

float CaptureRing::radius() const {
  // Halfway through closing t is 0.5, so a margin of 1.6 has shrunk to 1.6 * 0.75 = 1.2. A closing
  // time of zero counts as shut.
  const float t = closeSeconds > 0.0f ? std::clamp(_elapsed / closeSeconds, 0.0f, 1.0f) : 1.0f;
  // Eased in: it starts slow and snaps shut, as the line lands on the enemies.
  return _closedRadius + startMargin * (1.0f - t * t);
}

void CaptureRing::OnUpdate() {
  if (!showing()) return;
  _elapsed += world().time().frameTime();
  // This frame's time may have ended the show, so the ring is switched off here, once.
  if (!showing()) {
    if (_ring) _ring->enabled(false);
    return;
  }
  DrawRing();
}

void CaptureRing::DrawRing() {
  if (!_ring) return;
  const int count = std::max(segments, 3);
  std::vector<engine::Vec3> points(static_cast<size_t>(count));
  const float r = radius();
  for (int i = 0; i < count; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
    points[static_cast<size_t>(i)] = _centre + engine::Vec3(r * std::cos(angle), 0.0f, r * std::sin(angle));
  }
  _ring->positionCount(count);
  _ring->SetPositions(points);
  const float closing = closeSeconds > 0.0f ? std::clamp(_elapsed / closeSeconds, 0.0f, 1.0f) : 1.0f;
  const float fading = fadeSeconds > 0.0f ? std::clamp((_elapsed - closeSeconds) / fadeSeconds, 0.0f, 1.0f) : 0.0f;
  // Thin while wide, full width once shut.
  _ring->startWidth = _ring->endWidth = width * (0.5f + 0.5f * closing);
  engine::Color tint = colour;
  tint.a *= 1.0f - fading;
  _ring->startColor = _ring->endColor = tint;
}

}  // namespace Game
