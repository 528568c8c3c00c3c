/*
 * Fish are spawned into a pond scene written as JSON and stepped frame by frame, while the tests
 * read their state, scale, collider and log records. The fixture works in a fixed order: SetUp
 * writes the scene, Settings writes the fish's record and template and loads the scene, and only
 * then can Spawn create a fish from that template. Time comes from the stepped world at 64 frames
 * a second, so durations are checked as world time or as frame counts. Where chance plays a part,
 * a test either closes the range to one value or samples many fish.
 */
#include "game/garden/fishing/Fish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::LogLevel;
using State = Fish::FishState;

constexpr float kWater = 0.2f;

class FishTest : public kittest::KitContentTest {
protected:
  void SetUp() override {
    KitContentTest::SetUp();
    CopyShippedContent();
    content.Write("scenes/Pond.json", R"({"objects": [{"name": "Pond"}]})");
  }

  // Settings over the defaults, and a fish template that uses them.
  void Settings(const std::string& fields) {
    // The text is spliced between the braces as it stands, so callers pass bare JSON members
    // separated by commas. An empty string leaves an empty object and thus the defaults.
    content.Write("records/test/fish.json", R"({"type": "FishSettings", "fields": {)" + fields + "}}");
    content.Write("templates/test/fish.json", R"({"name": "Fish",
      "components": [
        {"type": "Fish", "fields": {"fishSettings": "test/fish", "fishCollider": ".:SphereCollider", "animator": ".:Animator"}},
        {"type": "SphereCollider", "fields": {"radius": 0.4}},
        {"type": "Animator", "fields": {"controller": "garden/fish"}}],
      "children": [{"name": "Body", "children": [{"name": "Tail"}]}]})");
    // The load follows both writes. A failed ASSERT leaves only this helper, not the test that
    // called it.
    ASSERT_TRUE(LoadScene("Pond"));
  }

  // What a spawner does: make the fish at (x, water, z) and set it up.
  Fish& Spawn(bool good, float multiplier, engine::Vec3 at = {0.0f, kWater, 0.0f}, float half = 1.0f) {
    // Settings must have run first: the template is dereferenced as found, and the new object is
    // placed under the loaded Pond.
    engine::SceneObject* made =
        engine::Create(*db.FindTemplate("test/fish"), at, engine::IdentityRotation(), w.world().Find("Pond"));
    Fish* fish = made->Find<Fish>();
    // The swimming area is a square around the spawn point: at x = 0 with half = 1 it runs from -1
    // to 1.
    fish->Init(good, multiplier, at.x - half, at.x + half, at.z - half, at.z + half, kWater);
    return *fish;
  }

  // Counts records of any level other than Info, not just Error.
  std::size_t Errors() {
    std::size_t n = 0;
    for (const auto& r : w.log().records()) n += r.level != LogLevel::Info;
    return n;
  }
};

TEST_F(FishTest, AWholeLifeFromGrowingToTheLeapAndAway) {
  // Equal swim times take chance out of the timings, and a proximity of 100 far exceeds the 2 by 2
  // area, so the fish's position cannot hold back the leap.
  Settings(R"("minSwimTime": 3, "maxSwimTime": 3, "jumpProximity": 100, "jumpFXPrefab": "garden/splash",
              "landFXPrefab": "garden/splash")");
  Fish& fish = Spawn(true, 2.0f);
  const double born = w.world().time().time();
  const engine::Ref<engine::SceneObject> object = &fish.object();
  // Read now: the fish is gone by the time its life is looked at.
  const float grownScale = fish.targetScale.x;
  // Multiplier 2 shortens the leap to 0.5 s and reaches the animator unchanged.
  EXPECT_EQ(fish.jumpDurationWithMultiplier, 0.5f);
  EXPECT_FLOAT_EQ(fish.animator->GetFloat("JumpSpeedMultiplier"), 2.0f);
  EXPECT_FALSE(fish.fishCollider->enabled());
  EXPECT_TRUE(w.world().Find(Fish::kParticulesContainer));

  // Every frame: stage, height above the water, scale, collider.
  struct Frame {
    State state;
    float height, scale;
    bool touchable;
    double time;
    int splashes;
  };
  std::vector<Frame> life;
  // The cap is 12 s at 64 frames a second. The life checked below takes about 3 + 0.5 + 4 = 7.5 s,
  // so the loop normally ends when the Ref turns empty.
  for (int i = 0; i < 64 * 12 && object; ++i) {
    w.StepFrames(1);
    // The step itself may destroy the fish, after which the reference must not be read.
    if (!object) break;
    life.push_back({fish.currentState, fish.node().position().y - kWater, fish.node().localScale().x,
                    fish.fishCollider->enabled(), w.world().time().time(),
                    static_cast<int>(w.world().Find(Fish::kParticulesContainer)->node().children().size())});
  }
  ASSERT_FALSE(object) << "the fish is gone at the end of its life";
  ASSERT_FALSE(life.empty());
  // Growing takes 3 s, which is 3 * 64 = 192 frames, so the first frame shows one 192nd of the
  // full scale.
  EXPECT_FLOAT_EQ(life.front().scale, grownScale / 192.0f) << "grows from nothing";

  // Gives life.end() for a state that was not seen, hence the asserts before the results are
  // dereferenced.
  auto first = [&](State s) {
    return std::find_if(life.begin(), life.end(), [s](const Frame& f) { return f.state == s; });
  };
  const auto swim = first(State::SWIMMING), jump = first(State::JUMPING), shrink = first(State::SHRINKING);
  ASSERT_NE(jump, life.end());
  ASSERT_NE(shrink, life.end());
  // Growing, it swims at the water's surface, out of reach.
  ASSERT_NE(swim, life.end());
  for (auto f = life.begin(); f != swim; ++f) {
    EXPECT_EQ(f->state, State::GROWING);
    EXPECT_NEAR(f->height, 0.0f, 1e-5f);
    EXPECT_FALSE(f->touchable);
  }
  EXPECT_NEAR(swim->time - born, 3.0, 0.04);
  EXPECT_EQ(std::next(swim), jump) << "it had lived its cooldown, so it leaps in its first swimming frame";
  EXPECT_EQ(jump->splashes, 1);
  // The leap: touchable, half a second at multiplier 2, topping 2 units up at 0.25 s.
  const auto top = std::max_element(jump, shrink, [](const Frame& a, const Frame& b) { return a.height < b.height; });
  EXPECT_NEAR(top->height, 2.0f, 0.02f);
  EXPECT_NEAR(top->time - jump->time, 0.25, 0.03);
  EXPECT_NEAR(shrink->time - jump->time, 0.5, 0.03);
  for (auto f = jump; f != shrink; ++f) EXPECT_TRUE(f->touchable);
  // Then it shrinks from its set-up scale, out of reach, for 4 s.
  EXPECT_FALSE(shrink->touchable);
  EXPECT_EQ(shrink->splashes, 2) << "a splash on landing, in the one shared container";
  // The scale is near 1 here, not near grownScale, which can be lower. One frame of an even 4 s
  // shrink takes off 1/256, about 0.004, which fits the tolerance.
  EXPECT_NEAR(std::next(shrink)->scale, 1.0f, 0.01f);
  EXPECT_NEAR(life.back().time - shrink->time, 4.0, 0.05);
  for (auto f = shrink; f != life.end(); ++f) {
    EXPECT_EQ(f->state, State::SHRINKING);
    EXPECT_NEAR(f->height, 0.0f, 1e-5f);
  }
  EXPECT_EQ(life.back().splashes, 0) << "each splash goes once its particles are gone";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(FishTest, AFishFarFromTheCentreSwimsItsTimeAndShrinksWithoutLeaping) {
  Settings(R"("minSwimTime": 3, "maxSwimTime": 3, "jumpProximity": 0.4, "swimSpeed": 0.2)");
  // The pond's centre is 5 units off; the fish cannot come near it in time.
  Fish& fish = Spawn(true, 1.0f, {0.0f, kWater, 0.0f}, 0.5f);
  // A second Init moves the area to x from 4 to 6, although the fish was made at 0. Even 6 s at
  // 0.2 units per second covers only 1.2 of the 5 units.
  fish.Init(true, 1.0f, 4.0f, 6.0f, -0.5f, 0.5f, kWater);
  std::vector<State> seen;
  const engine::Ref<engine::SceneObject> object = &fish.object();
  while (object && seen.size() < 64 * 12) {
    w.StepFrames(1);
    // Only a change of state is stored, so the list gives the order of the stages, not one entry
    // per frame.
    if (object && (seen.empty() || seen.back() != fish.currentState)) seen.push_back(fish.currentState);
    if (!object) break;
  }
  EXPECT_EQ(seen, (std::vector<State>{State::GROWING, State::SWIMMING, State::SHRINKING}));
}

TEST_F(FishTest, CatchingTellsTheWeightOrALostLife) {
  Settings("");
  Fish& good = Spawn(true, 1.0f);
  // Read before Catch, because the fish is on its way out afterwards.
  const int weight = good.Weight();
  good.Catch();
  Fish& bad = Spawn(false, 1.0f);
  bad.Catch();
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, fmt::format("Fish of weight {}g caught!", weight)));
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "Wrong fish caught, you lost a life!"));
  w.StepFrames(1);
  EXPECT_TRUE(w.world().FindAll<Fish>().empty());
}

TEST_F(FishTest, WeightsFollowTheSizeBetweenTheirEnds) {
  Settings("");
  std::vector<std::pair<float, int>> sized;
  for (int i = 0; i < 60; ++i) {
    Fish& fish = Spawn(true, 1.0f);
    sized.emplace_back(fish.targetScale.x, fish.Weight());
    ASSERT_GE(fish.targetScale.x, 0.8f);
    ASSERT_LE(fish.targetScale.x, 1.0f);
    ASSERT_GE(fish.Weight(), 50);
    ASSERT_LE(fish.Weight(), 150);
  }
  // Pairs sort by scale first, so the weights must then come out in rising order, with ties
  // allowed.
  std::sort(sized.begin(), sized.end());
  for (std::size_t i = 1; i < sized.size(); ++i) EXPECT_LE(sized[i - 1].second, sized[i].second);
  // These bounds show that the draws spread over the range. If weight rises evenly from 50 at 0.8
  // to 150 at 1.0, 80 belongs to scale 0.86, which 60 even draws practically cannot all miss.
  EXPECT_LT(sized.front().second, 80);
  EXPECT_GT(sized.back().second, 120);
}

TEST_F(FishTest, EqualSizesGiveTheLargestWeight) {
  Settings(R"("minScaleFactor": 0.9, "maxScaleFactor": 0.9, "minWeight": 70, "maxWeight": 130)");
  Fish& fish = Spawn(true, 1.0f);
  EXPECT_FLOAT_EQ(fish.targetScale.x, 0.9f);
  // A range of no width gives no fraction to interpolate by, and the upper weight is the expected
  // answer.
  EXPECT_EQ(fish.Weight(), 130);
}

TEST_F(FishTest, ASpeedMultiplierOfZeroOrLessIsRefusedAndOneIsUsed) {
  Settings(R"("jumpDuration": 1.5)");
  // NAN fails every ordered comparison, so a test for "zero or less" would let it through; the
  // rule has to be "not above 0".
  for (float multiplier : {0.0f, -2.0f, NAN}) {
    w.log().Clear();
    Fish& fish = Spawn(true, multiplier);
    EXPECT_FLOAT_EQ(fish.jumpDurationWithMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(fish.animator->GetFloat("JumpSpeedMultiplier"), 1.0f);
    EXPECT_TRUE(w.log().Contains(
        LogLevel::Error, fmt::format("Fish.Init: jump speed multiplier {} is not above 0; using 1", multiplier)));
  }
}

}  // namespace
