/*
 * Random and hand-made trails are fed to TrailCrossingIndex::Update, and its answers are compared
 * with CirclePatternDetector::CheckTrailIntersection run over the whole trail. In the random test
 * one index lives through all the frames of a seed, so what it keeps from earlier updates is
 * tested along with the answer itself. The hand-made cases hold both to a written answer, and the
 * last test counts how many segments an update looked at.
 */
#include "game/gestures/TrailCrossingIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game/gestures/CirclePatternDetector.h"

namespace {

using engine::Vec3;
using Game::CirclePatternDetector;
using Game::TrailCrossingIndex;

// How a trail changes between two frames.
enum class Change { Grow, Expire, GrowAndExpire, Erase, MovePoint };

struct TrailShape {
  const char* name;
  // The next point after `last`.
  Vec3 (*next)(std::mt19937& rng, Vec3 last, int index);
  float cellSize;
};

float Uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

// On the cursor plane of the level's camera: large y and z, small steps.
Vec3 Wander(std::mt19937& rng, Vec3 last, int) {
  return last + Vec3(Uniform(rng, -0.03f, 0.03f), Uniform(rng, -0.03f, 0.03f), Uniform(rng, -0.01f, 0.01f));
}
// A loop of slowly drifting radius that crosses itself after a turn.
Vec3 Loop(std::mt19937& rng, Vec3, int index) {
  // The angle comes from `index` and not from the last point, so a trail emptied by Erase carries
  // on round the loop instead of starting again. At 0.21 radians a point, a turn takes about 30
  // points.
  const float a = 0.21f * static_cast<float>(index);
  const float r = 0.4f + 0.002f * static_cast<float>(index) + Uniform(rng, -0.003f, 0.003f);
  return Vec3(r * std::cos(a), 8.4f + r * std::sin(a), -6.8f);
}
// Points on a coarse grid: exact touches, shared end points, collinear overlaps.
Vec3 Snapped(std::mt19937& rng, Vec3 last, int) {
  // One draw pair in nine is (0, 0) and repeats the last point. The 0.125 step is a power of two,
  // so x, which starts at 0, adds up without rounding and points can meet exactly.
  const int dx = std::uniform_int_distribution<int>(-1, 1)(rng);
  const int dy = std::uniform_int_distribution<int>(-1, 1)(rng);
  return last + Vec3(0.125f * static_cast<float>(dx), 0.125f * static_cast<float>(dy), 0.0f);
}
// Long runs along one line, with repeated points.
Vec3 Collinear(std::mt19937& rng, Vec3 last, int) {
  // A negative step runs back over the line already drawn, which gives overlapping collinear
  // segments.
  const float step = Uniform(rng, -0.2f, 0.3f);
  if (Uniform(rng, 0.0f, 1.0f) < 0.2f) return last;
  return last + Vec3(step, 2.0f * step, 0.0f);
}
// Fast strokes: long, nearly parallel segments far from the origin.
Vec3 Zigzag(std::mt19937& rng, Vec3 last, int index) {
  const float side = index % 2 == 0 ? 1.0f : -1.0f;
  return Vec3(last.x + side * Uniform(rng, 0.5f, 1.5f), last.y + Uniform(rng, -0.001f, 0.02f), 40.0f);
}
// Scattered points in a small box: crossings everywhere.
Vec3 Scatter(std::mt19937& rng, Vec3, int) { return Vec3(Uniform(rng, 0.0f, 0.2f), Uniform(rng, 0.0f, 0.2f), 0.0f); }

const TrailShape kShapes[] = {
    {"wander", Wander, 0.04f},       {"loop", Loop, 0.1f},      {"snapped", Snapped, 0.125f},
    {"collinear", Collinear, 0.05f}, {"zigzag", Zigzag, 0.04f}, {"scatter", Scatter, 0.01f},
};

// Out of 100 rolls, 55 grow, 15 grow and expire, 15 expire, 8 erase and 7 move a point, so trails
// usually get long enough to cross before they are cleared.
Change PickChange(std::mt19937& rng) {
  const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
  if (roll < 55) return Change::Grow;
  if (roll < 70) return Change::GrowAndExpire;
  if (roll < 85) return Change::Expire;
  if (roll < 93) return Change::Erase;
  return Change::MovePoint;
}

TEST(TrailCrossingIndex, AgreesWithThePairwiseScanFrameAfterFrame) {
  int crossingFrames = 0;
  int frames = 0;
  for (const TrailShape& shape : kShapes) {
    // Fixed seeds let a failure be replayed from the shape, seed and frame in its message.
    for (unsigned seed = 1; seed <= 40; ++seed) {
      std::mt19937 rng(seed);
      TrailCrossingIndex index(shape.cellSize);
      std::vector<Vec3> trail;
      int made = 0;
      for (int frame = 0; frame < 150; ++frame) {
        switch (PickChange(rng)) {
          case Change::GrowAndExpire:
            // When one point leaves and one arrives, the size stays the same while every point
            // shifts by one place, a change that comparing sizes alone would miss.
            if (!trail.empty()) trail.erase(trail.begin());
            [[fallthrough]];
          case Change::Grow: {
            const int count = std::uniform_int_distribution<int>(0, 3)(rng);
            // `made` counts points over the whole run, not the trail's size, so Loop's angle and
            // Zigzag's side go on in step after points expire.
            for (int k = 0; k < count; ++k, ++made)
              trail.push_back(shape.next(rng, trail.empty() ? Vec3(0.0f, 8.4f, -6.8f) : trail.back(), made));
            break;
          }
          case Change::Expire: {
            // The count is capped at the size, so the end iterator stays inside the trail; an
            // empty trail erases an empty range.
            const std::size_t count =
                std::min<std::size_t>(trail.size(), std::uniform_int_distribution<std::size_t>(1, 4)(rng));
            trail.erase(trail.begin(), trail.begin() + static_cast<std::ptrdiff_t>(count));
            break;
          }
          case Change::Erase: trail.clear(); break;
          case Change::MovePoint:
            if (!trail.empty()) {
              auto& p = trail[std::uniform_int_distribution<std::size_t>(0, trail.size() - 1)(rng)];
              // The point moves relative to its own old place, possibly in the middle of the
              // trail, so segments the index has already seen change under it.
              p = shape.next(rng, p, made++);
            }
            break;
        }
        const bool expected = CirclePatternDetector::CheckTrailIntersection(trail);
        ASSERT_EQ(index.Update(trail), expected)
            << shape.name << ", seed " << seed << ", frame " << frame << ", " << trail.size() << " points";
        crossingFrames += expected ? 1 : 0;
        ++frames;
      }
    }
  }
  // Both answers occur often enough for the comparison to mean something.
  EXPECT_GT(crossingFrames, frames / 10);
  // Six shapes, 40 seeds and 150 frames make 36,000 frames, so crossings must number more than
  // 3,600 and fewer than 32,400.
  EXPECT_LT(crossingFrames, frames * 9 / 10);
}

TEST(TrailCrossingIndex, AgreesOnHandMadeCases) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    bool crosses;
  };
  const Case cases[] = {
      {"no pair below four points", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}}, false},
      {"a crossing", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, true},
      {"an end point touching an older segment", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 0, 0}}, true},
      {"collinear overlap", {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}}, false},
      {"the same point over and over", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, false},
      {"z plays no part", {{0, 0, 5}, {1, 1, -5}, {1, 0, 9}, {0, 1, 0}}, true},
      {"far and non-finite points", {{0, 0, 0}, {1, 1, 0}, {1e30f, 0, 0}, {0, 1, 0}, {NAN, 0, 0}, {0, 0.5f, 0}}, true},
  };
  for (const Case& c : cases) {
    // The pairwise scan is checked against the written answer first; otherwise a mistake shared by
    // both would pass as agreement.
    ASSERT_EQ(CirclePatternDetector::CheckTrailIntersection(c.points), c.crosses) << c.name;
    TrailCrossingIndex index(0.1f);
    EXPECT_EQ(index.Update(c.points), c.crosses) << c.name;
    // Growing point by point reaches the same answer.
    TrailCrossingIndex grown(0.1f);
    std::vector<Vec3> partial;
    // Only the answer for the full trail is compared, since shorter prefixes may differ: "a
    // crossing" is still false at three points.
    bool last = false;
    for (const Vec3& p : c.points) {
      partial.push_back(p);
      last = grown.Update(partial);
    }
    EXPECT_EQ(last, c.crosses) << c.name;
  }
}

TEST(TrailCrossingIndex, TestsOnlyTheNewSegmentsOfAGrowingTrail) {
  TrailCrossingIndex index(0.05f);
  std::vector<Vec3> trail;
  for (int i = 0; i < 200; ++i) trail.emplace_back(0.01f * static_cast<float>(i), 0.0f, 0.0f);
  EXPECT_FALSE(index.Update(trail));
  // 200 points make 199 segments, and a new index has seen none of them.
  EXPECT_EQ(index.segmentsTestedLastUpdate(), 199u);
  trail.erase(trail.begin());
  // The trail has 200 points again, but only the segment from x = 1.99 to x = 2.0 is new.
  trail.emplace_back(2.0f, 0.001f, 0.0f);
  EXPECT_FALSE(index.Update(trail));
  EXPECT_EQ(index.segmentsTestedLastUpdate(), 1u);
  EXPECT_FALSE(index.Update(trail));
  EXPECT_EQ(index.segmentsTestedLastUpdate(), 0u);
}

}  // namespace
