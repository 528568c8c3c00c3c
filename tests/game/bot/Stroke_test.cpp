/*
 * Checks the pointer strokes made for the bot: taps, straight cuts and loops, each a list of timed
 * points built from a shape description. One helper decides geometrically whether a stroke crosses
 * itself, the other checks that its samples start at zero and follow each other closely enough.
 * The loop tests use the first to tie the sweep angle to an actual crossing, and the last test
 * checks that random shapes repeat for a seed and stay within the ranges of their skill.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/BotSkill.h"
#include "game/bot/Stroke.h"

namespace {

using engine::Vec2;

// Whether two non-adjacent segments of the polyline cross (end points touching included).
bool CrossesItself(const Bot::Stroke& stroke) {
  const auto& p = stroke.points;
  auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
  // Neighbouring segments share a point and would count as touching, so j starts two further on.
  // Adding to i rather than subtracting from the unsigned size keeps short strokes from wrapping
  // round; fewer than four points give no pair.
  for (std::size_t i = 0; i + 3 < p.size(); ++i)
    for (std::size_t j = i + 2; j + 1 < p.size(); ++j) {
      const Vec2 d1 = p[i + 1].position - p[i].position;
      const Vec2 d2 = p[j + 1].position - p[j].position;
      const Vec2 e = p[j].position - p[i].position;
      const float den = cross(d1, d2);
      // Nearly parallel segments are skipped before the division, so overlapping collinear ones do
      // not count as a crossing.
      if (std::fabs(den) < 1e-4f) continue;
      // Solves p[i] + t * d1 = p[j] + u * d2. With d1 (2, 0), d2 (0, 2) and e (1, -1), den is 4
      // and both t and u are 0.5: the segments cross in their middles.
      const float t = cross(e, d2) / den;
      const float u = cross(e, d1) / den;
      if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return true;
    }
  return false;
}

void ExpectSampledEveryFrame(const Bot::Stroke& stroke) {
  // A failed ASSERT leaves only this helper, before front() is called on an empty list; the
  // calling test goes on.
  ASSERT_GE(stroke.points.size(), 2u);
  EXPECT_EQ(stroke.points.front().time, 0.0);
  for (std::size_t i = 1; i < stroke.points.size(); ++i) {
    const double step = stroke.points[i].time - stroke.points[i - 1].time;
    EXPECT_GT(step, 0.0);
    // The small allowance absorbs rounding in the subtracted times.
    EXPECT_LE(step, Bot::kStrokeSampleInterval + 1e-9);
  }
}

TEST(BotStroke, ATapHoldsStillWhereItAims) {
  Bot::TapShape shape;
  shape.at = {400, 300};
  shape.hold = 0.1;
  shape.drift = {1.5f, -1.0f};
  const Bot::Stroke tap = Bot::TapStroke(shape);
  EXPECT_EQ(tap.points.front().position, Vec2(400, 300));
  // The end is the aim plus the whole drift: 400 + 1.5 and 300 - 1.
  EXPECT_EQ(tap.points.back().position, Vec2(401.5f, 299.0f));
  EXPECT_DOUBLE_EQ(tap.duration(), 0.1);
}

TEST(BotStroke, ACutRunsStraightFromItsStartToItsEndFastestInTheMiddle) {
  Bot::CutShape shape;
  shape.from = {100, 200};
  shape.to = {700, 200};
  shape.duration = 0.2;
  const Bot::Stroke cut = Bot::CutStroke(shape);
  ExpectSampledEveryFrame(cut);
  EXPECT_EQ(cut.points.front().position, shape.from);
  EXPECT_NEAR(cut.points.back().position.x, 700.0f, 1e-3f);
  EXPECT_DOUBLE_EQ(cut.duration(), 0.2);
  float fastest = 0;
  std::size_t fastestAt = 0;
  for (std::size_t i = 1; i < cut.points.size(); ++i) {
    EXPECT_NEAR(cut.points[i].position.y, 200.0f, 1e-3f);
    EXPECT_GE(cut.points[i].position.x, cut.points[i - 1].position.x);
    const float step = cut.points[i].position.x - cut.points[i - 1].position.x;
    if (step > fastest) fastest = step, fastestAt = i;
  }
  // Places the longest step as a fraction of the stroke and accepts 0.3 to 0.7. With 13 points,
  // step 6 of 12 gives 0.5, and steps 4 to 8 would pass.
  EXPECT_NEAR(static_cast<float>(fastestAt) / static_cast<float>(cut.points.size() - 1), 0.5f, 0.2f);
  EXPECT_FALSE(CrossesItself(cut));
}

TEST(BotStroke, ALoopCrossesItselfOnlyPastAFullTurn) {
  struct Case {
    float sweep;
    bool crosses;
  };
  // Sweeps on both sides of 360 degrees, the nearest 10 past it and 20 short of it.
  for (const Case c : {Case{400.0f, true}, Case{370.0f, true}, Case{340.0f, false}, Case{300.0f, false}}) {
    Bot::LoopShape shape;
    shape.centre = {640, 360};
    shape.radius = 80;
    shape.sweepDegrees = c.sweep;
    shape.aspect = 1.1f;
    shape.tiltDegrees = 20;
    shape.duration = 0.7;
    const Bot::Stroke loop = Bot::LoopStroke(shape);
    ExpectSampledEveryFrame(loop);
    EXPECT_EQ(CrossesItself(loop), c.crosses) << c.sweep;
    // Allows 4.8 either side of the radius of 80, which leaves room for the aspect of 1.1.
    for (const auto& p : loop.points) EXPECT_NEAR(glm::length(p.position - shape.centre), 80.0f, 80.0f * 0.06f);
  }
}

TEST(BotStroke, ALoopClosesAtTheFractionItsSweepPassesAFullTurn) {
  Bot::LoopShape shape;
  shape.centre = {500, 300};
  shape.radius = 90;
  shape.startDegrees = 0;
  shape.sweepDegrees = 420;
  shape.duration = 0.6;
  // A sweep of 420 passes the full turn 60 degrees before its end, so the fraction must lie below
  // 1.
  const double f = Bot::LoopClosingFraction(shape);
  EXPECT_GT(f, 0.5);
  EXPECT_LT(f, 1.0);
  // Just before that moment the loop has not crossed; at the end it has.
  Bot::LoopShape before = shape;
  before.sweepDegrees = 359.0f;
  EXPECT_FALSE(CrossesItself(Bot::LoopStroke(before)));
  EXPECT_TRUE(CrossesItself(Bot::LoopStroke(shape)));
  shape.sweepDegrees = 350;
  // A loop that never completes its turn reports the whole stroke.
  EXPECT_EQ(Bot::LoopClosingFraction(shape), 1.0);
}

TEST(BotStroke, ShapesFollowTheSkillAndTheSeed) {
  for (Bot::Skill skill : {Bot::Skill::Careful, Bot::Skill::Sloppy}) {
    EXPECT_EQ(Bot::ParseSkill(Bot::SkillName(skill)), skill);
    const Bot::SkillSettings settings = Bot::SettingsFor(skill);
    // Two generators share a seed and the third differs, so equal first draws show that a shape
    // depends on nothing but settings and seed.
    Bot::BotRandom a(3), b(3), c(4);
    const Bot::LoopShape first = Bot::RandomLoopShape(settings, a, 1.0f);
    const Bot::LoopShape again = Bot::RandomLoopShape(settings, b, 1.0f);
    const Bot::LoopShape other = Bot::RandomLoopShape(settings, c, 1.0f);
    EXPECT_EQ(first.radius, again.radius);
    EXPECT_EQ(first.startDegrees, again.startDegrees);
    EXPECT_NE(first.startDegrees, other.startDegrees);
    EXPECT_GE(first.sweepDegrees, settings.loopSweep.min);
    EXPECT_LE(first.sweepDegrees, settings.loopSweep.max);
    EXPECT_GE(first.duration, settings.loopDuration.min);
    EXPECT_LE(first.duration, settings.loopDuration.max);
  }
  EXPECT_FALSE(Bot::ParseSkill("expert"));
}

}  // namespace
