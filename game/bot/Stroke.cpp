/*
 * Turns tap, cut and loop shapes into timed screen points, and draws the random shapes those
 * builders take. A caller draws a shape, sets its position, which the Random functions leave at
 * zero, and hands it to the matching builder. Cuts and loops are sampled at a fixed interval along
 * an easing curve, so the spacing of their points carries the changing speed of the hand.
 */
#include "game/bot/Stroke.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"

namespace Bot {

namespace {

constexpr float kDegrees = 0.017453292f;

// The minimum-jerk profile of a reaching hand: starts and ends at rest.
double MinimumJerk(double t) { return t * t * t * (10.0 - 15.0 * t + 6.0 * t * t); }

// A loop is drawn at a nearly steady pace, slowing a little at both ends.
double LoopPace(double t) { return 0.6 * t + 0.4 * MinimumJerk(t); }

// Times from 0 to `duration` at the sample interval, the last exactly at the end.
std::vector<double> SampleTimes(double duration) {
  std::vector<double> times;
  // The small subtraction keeps rounding error from adding a step when the duration is a whole
  // number of intervals. A duration of 0.18 gives 10.8, so 11 steps and 12 samples, the last
  // capped from 0.183 to 0.18.
  const int steps = std::max(1, static_cast<int>(std::ceil(duration / kStrokeSampleInterval - 1e-9)));
  for (int i = 0; i <= steps; ++i) times.push_back(std::min(duration, i * kStrokeSampleInterval));
  return times;
}

}  // namespace

float PixelScale() { return static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height())) / 720.0f; }

Stroke TapStroke(const TapShape& shape) {
  Stroke stroke;
  stroke.points.push_back({0.0, shape.at});
  if (shape.drift != engine::Vec2(0.0f)) stroke.points.push_back({shape.hold * 0.5, shape.at + shape.drift * 0.5f});
  // Release comes at least one interval after the press, however short the hold, so the two never
  // share a time.
  stroke.points.push_back({std::max(shape.hold, kStrokeSampleInterval), shape.at + shape.drift});
  return stroke;
}

Stroke CutStroke(const CutShape& shape) {
  Stroke stroke;
  const engine::Vec2 along = shape.to - shape.from;
  // Perpendicular to the cut and just as long, which makes the bow a fraction of the length. From
  // (0, 0) to (100, 0) with a bow of 0.04, the middle point is (50, 4).
  const engine::Vec2 side(-along.y, along.x);
  for (double t : SampleTimes(shape.duration)) {
    const float s = static_cast<float>(MinimumJerk(t / shape.duration));
    const float bulge = shape.bow * 4.0f * s * (1.0f - s);
    stroke.points.push_back({t, shape.from + along * s + side * bulge});
  }
  return stroke;
}

Stroke LoopStroke(const LoopShape& shape) {
  Stroke stroke;
  const float direction = shape.clockwise ? -1.0f : 1.0f;
  const float tilt = shape.tiltDegrees * kDegrees;
  const float c = std::cos(tilt);
  const float s = std::sin(tilt);
  for (double t : SampleTimes(shape.duration)) {
    const double u = t / shape.duration;
    const float angle =
        (shape.startDegrees + direction * shape.sweepDegrees * static_cast<float>(LoopPace(u))) * kDegrees;
    const float r =
        shape.radius *
        (1.0f + shape.wobble * std::sin(6.2831853f * shape.wobbleTurns * static_cast<float>(u) + shape.wobblePhase));
    // Multiplying and dividing by the same root sets the ratio without changing the area: radius
    // 80 with aspect 4 gives half-axes of 160 and 40.
    const engine::Vec2 local(r * std::sqrt(shape.aspect) * std::cos(angle),
                             r / std::sqrt(shape.aspect) * std::sin(angle));
    stroke.points.push_back({t, shape.centre + engine::Vec2(c * local.x - s * local.y, s * local.x + c * local.y)});
  }
  return stroke;
}

TapShape RandomTapShape(const SkillSettings& skill, BotRandom& random, float pixelScale) {
  TapShape shape;
  shape.hold = random.Uniform(skill.tapHold);
  shape.drift = engine::Vec2(random.Gaussian(0.7f), random.Gaussian(0.7f)) * pixelScale;
  return shape;
}

CutShape RandomCutShape(const SkillSettings& skill, BotRandom& random) {
  CutShape shape;
  shape.duration = random.Uniform(skill.cutDuration);
  shape.bow = random.Gaussian(0.04f);
  return shape;
}

LoopShape RandomLoopShape(const SkillSettings& skill, BotRandom& random, float pixelScale) {
  LoopShape shape;
  shape.radius = random.Uniform(skill.loopRadius) * pixelScale;
  shape.aspect = random.Uniform(skill.loopAspect);
  shape.tiltDegrees = random.Uniform(-30.0f, 30.0f);
  shape.startDegrees = random.Uniform(0.0f, 360.0f);
  shape.sweepDegrees = random.Uniform(skill.loopSweep);
  shape.clockwise = random.Chance(0.5f);
  shape.duration = random.Uniform(skill.loopDuration);
  shape.wobble = skill.loopWobble * random.Uniform(0.5f, 1.0f);
  shape.wobbleTurns = random.Uniform(1.0f, 2.5f);
  shape.wobblePhase = random.Uniform(0.0f, 6.2831853f);
  return shape;
}

double LoopClosingFraction(const LoopShape& shape) {
  if (shape.sweepDegrees <= 360.0f) return 1.0;
  const double target = 360.0 / shape.sweepDegrees;
  // LoopPace rises steadily; halve the interval down to a frame's precision.
  double lo = 0.0;
  double hi = 1.0;
  // The answer stays between lo and hi, since hi only moves to points at or past the target. A
  // sweep of 400 degrees has target 0.9 and closes at about 0.851 of the duration.
  for (int i = 0; i < 30; ++i) {
    const double mid = 0.5 * (lo + hi);
    (LoopPace(mid) < target ? lo : hi) = mid;
  }
  return hi;
}

}  // namespace Bot
