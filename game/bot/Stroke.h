#pragma once
// A stroke in screen space, the way a hand draws it: the pointer goes down at
// the first point, moves through the others and comes up at the last one.
// Builders for the three gestures the game reads (a tap, a straight fast cut,
// a loop), each from a shape whose human-like variations are drawn from the
// bot's noise by the Random* functions.

#include <vector>

#include "engine/core/math.h"
#include "game/bot/BotRandom.h"
#include "game/bot/BotSkill.h"

namespace Bot {

struct StrokePoint {
  // Seconds since the press.
  double time = 0.0;
  // Screen pixels, origin bottom-left.
  engine::Vec2 position{0.0f};
};

struct Stroke {
  std::vector<StrokePoint> points;

  double duration() const { return points.empty() ? 0.0 : points.back().time; }
};

// Seconds between two moves of a stroke: one a frame at 60 frames a second.
inline constexpr double kStrokeSampleInterval = 1.0 / 60.0;

struct TapShape {
  engine::Vec2 at{0.0f};
  double hold = 0.08;
  // How far the finger creeps while down, in pixels.
  engine::Vec2 drift{0.0f};
};

struct CutShape {
  engine::Vec2 from{0.0f};
  engine::Vec2 to{0.0f};
  double duration = 0.18;
  // Sideways bulge at the middle, as a fraction of the length.
  float bow = 0.0f;
};

struct LoopShape {
  engine::Vec2 centre{0.0f};
  float radius = 80.0f;
  // Width over height, before the tilt.
  float aspect = 1.0f;
  float tiltDegrees = 0.0f;
  float startDegrees = 0.0f;
  // Past 360 the loop crosses itself.
  float sweepDegrees = 400.0f;
  bool clockwise = false;
  double duration = 0.7;
  // Radius wobble: fraction, turns over the stroke, phase in radians.
  float wobble = 0.0f;
  float wobbleTurns = 1.5f;
  float wobblePhase = 0.0f;
};

// The screen's shorter side over 720: sizes in the skill are for a 1280 x 720
// screen, and a phone held upright shows the field across its width.
float PixelScale();

Stroke TapStroke(const TapShape& shape);
Stroke CutStroke(const CutShape& shape);
Stroke LoopStroke(const LoopShape& shape);

// Shapes with the skill's timing and variation; positions are left for the
// caller to set. `pixelScale` is PixelScale().
TapShape RandomTapShape(const SkillSettings& skill, BotRandom& random, float pixelScale);
CutShape RandomCutShape(const SkillSettings& skill, BotRandom& random);
LoopShape RandomLoopShape(const SkillSettings& skill, BotRandom& random, float pixelScale);

// The fraction of a loop's duration at which its sweep passes a full turn
// (where it first crosses itself), or 1 when it never does.
double LoopClosingFraction(const LoopShape& shape);

}  // namespace Bot
