/*
 * Draws hundreds of strokes of each kind from seeded generators and compares their percentiles
 * with figures measured on people. No game or recogniser runs here: it checks the input that
 * recognition rates are measured on. Both tests collect end gaps per kind and read them through
 * Percentile; the first adds crossings and durations, the second the angle swept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include "tests/game/gestures/human_strokes.h"

namespace {

using feel::Kind;

// Takes a copy, so sorting leaves the caller's order alone. The rank is rounded down without
// interpolation: for 600 values, 0.5 gives 299.5 and reads index 299. `values` must not be empty.
float Percentile(std::vector<float> values, float p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<float>(values.size() - 1))];
}

// The generated strokes must look like people's, or the rates measured on them say nothing.
TEST(GestureFeel, GeneratedStrokesFollowWhatPeopleDraw) {
  feel::StrokeGenerator generator(11);
  std::map<Kind, std::vector<float>> gaps, durations;
  std::map<Kind, int> crossing;
  constexpr int kEach = 600;
  for (Kind kind : {Kind::Circle, Kind::Rectangle, Kind::Triangle, Kind::Check, Kind::LeftBrace, Kind::QuestionMark,
                    Kind::Hook, Kind::Caret}) {
    for (int i = 0; i < kEach; ++i) {
      const feel::HumanStroke s = generator.Make(kind, {640, 360});
      // Only strokes that do not cross themselves give a gap, so the circle's percentiles rest on
      // about 85% of its 600 strokes.
      if (!s.crossing) gaps[kind].push_back(s.endGap);
      crossing[kind] += s.crossing ? 1 : 0;
      durations[kind].push_back(static_cast<float>(s.stroke.duration()));
    }
  }
  EXPECT_NEAR(Percentile(gaps[Kind::Circle], 0.5f), 0.14f, 0.03f);
  EXPECT_NEAR(Percentile(gaps[Kind::Circle], 0.9f), 0.30f, 0.05f);
  EXPECT_NEAR(Percentile(gaps[Kind::Rectangle], 0.5f), 0.09f, 0.025f);
  EXPECT_NEAR(Percentile(gaps[Kind::Triangle], 0.9f), 0.185f, 0.05f);
  EXPECT_NEAR(static_cast<float>(crossing[Kind::Circle]) / static_cast<float>(kEach), 0.15f, 0.04f);
  EXPECT_NEAR(Percentile(durations[Kind::Circle], 0.5f), 0.7f, 0.07f);
  EXPECT_NEAR(Percentile(durations[Kind::Rectangle], 0.5f), 1.4f, 0.14f);
  for (Kind kind : {Kind::Check, Kind::LeftBrace, Kind::QuestionMark, Kind::Hook, Kind::Caret}) {
    // Nine in ten open strokes must have a gap between 0.55 and 1.15, clear of the circle's 90th
    // percentile of about 0.30.
    EXPECT_GE(Percentile(gaps[kind], 0.05f), 0.55f) << feel::KindName(kind);
    EXPECT_LE(Percentile(gaps[kind], 0.95f), 1.15f) << feel::KindName(kind);
  }
}

// Degrees, unsigned, swept by consecutive points about the mean of all of them.
float SweptAboutTheMean(const Bot::Stroke& stroke) {
  engine::Vec2 mean(0.0f);
  for (const auto& p : stroke.points) mean += p.position;
  mean /= static_cast<float>(stroke.points.size());
  float total = 0.0f;
  for (std::size_t i = 1; i < stroke.points.size(); ++i) {
    const engine::Vec2 a = stroke.points[i - 1].position - mean;
    const engine::Vec2 b = stroke.points[i].position - mean;
    if (glm::length(a) < 1e-4f || glm::length(b) < 1e-4f) continue;
    // Signed angle from cross and dot, made positive: 10 degrees forward and 10 back add 20. That
    // is how a brace can sweep more than 360.
    total += std::abs(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)));
  }
  return total * 57.29578f;
}

// The spread people's strokes of a kind were measured to have: their ends'
// distance over their size, and the angle they sweep about the mean of their
// points, each at the 10th, 50th and 90th percentiles.
struct MeasuredKind {
  Kind kind;
  float gap[3];
  float swept[3];
};

TEST(GestureFeel, GeneratedOpenStrokesSpreadAsPeoplesDo) {
  const MeasuredKind measured[] = {
      {Kind::Circle, {0.04f, 0.14f, 0.30f}, {326.0f, 347.0f, 394.0f}},
      {Kind::QuestionMark, {0.58f, 0.70f, 0.88f}, {259.0f, 298.0f, 325.0f}},
      {Kind::LeftBrace, {0.88f, 0.96f, 1.00f}, {248.0f, 400.0f, 580.0f}},
      {Kind::RightBrace, {0.88f, 0.96f, 1.00f}, {248.0f, 400.0f, 580.0f}},
  };
  feel::StrokeGenerator generator(17);
  for (const MeasuredKind& m : measured) {
    std::vector<float> gaps, swept;
    for (int i = 0; i < 600; ++i) {
      const feel::HumanStroke s = generator.Make(m.kind, {640, 360});
      gaps.push_back(s.endGap);
      swept.push_back(SweptAboutTheMean(s.stroke));
    }
    const float at[3] = {0.1f, 0.5f, 0.9f};
    for (int k = 0; k < 3; ++k) {
      std::cout << feel::KindName(m.kind) << " p" << at[k] * 100 << ": gap " << Percentile(gaps, at[k]) << " swept "
                << Percentile(swept, at[k]) << "\n";
      EXPECT_NEAR(Percentile(gaps, at[k]), m.gap[k], 0.06f) << feel::KindName(m.kind) << " p" << at[k] * 100;
      // The tolerance is relative here: 12% of the circle's median 347 allows about 42 degrees
      // either way.
      EXPECT_NEAR(Percentile(swept, at[k]), m.swept[k], 0.12f * m.swept[k])
          << feel::KindName(m.kind) << " p" << at[k] * 100;
    }
  }
}

}  // namespace
