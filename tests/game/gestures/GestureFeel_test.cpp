#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/game/gestures/human_strokes.h"

namespace {

using feel::Kind;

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
    EXPECT_GE(Percentile(gaps[kind], 0.05f), 0.55f) << feel::KindName(kind);
    EXPECT_LE(Percentile(gaps[kind], 0.95f), 1.15f) << feel::KindName(kind);
  }
}

}  // namespace
