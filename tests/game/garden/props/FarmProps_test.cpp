/*
 * Small scenes are written as JSON, loaded and stepped to check the garden's props: a cow that
 * walks, rests and walks again, spinning objects, and a caravan that gets its own texture. Each
 * scene test writes its content before LoadScene and runs one frame before looking, so that the
 * components have started. The decoration kinds need no scene; they are checked through the
 * returned value and the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/garden/props/Cow.h"
#include "game/garden/props/Rotate.h"
#include "game/garden/props/Roulotte.h"
#include "game/garden/props/Set.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::LogLevel;
using engine::Vec3;

class FarmPropsTest : public kittest::KitContentTest {
protected:
  void SetUp() override {
    KitContentTest::SetUp();
    CopyShippedContent();
  }
  // World time in seconds, the clock that the cow's alarm is compared with.
  double Now() { return w.world().time().time(); }
};

TEST_F(FarmPropsTest, TheCowWandersToRandomPointsOfItsZoneAndStops) {
  content.Write("scenes/Field.json", R"({"objects": [
    {"name": "A", "position": [-1, 0, 1]}, {"name": "B", "position": [1, 0, 1.6]},
    {"name": "Cow", "components": [{"type": "Cow", "fields": {"PointZone0": "A", "PointZone1": "B",
        "animator": "Cow/Model:Animator", "axeX": [2, 0.5, 0.25]}}],
     "children": [{"name": "Model", "components": [{"type": "Animator", "fields": {"controller": "garden/cow"}}],
                   "children": [{"name": "Head"}, {"name": "Legs"}]}]}]})");
  ASSERT_TRUE(LoadScene("Field"));
  w.StepFrames(1);
  Cow& cow = *w.world().FindFirst<Cow>();
  // Its first frame ran: the axes were split and the first walk began at once.
  EXPECT_EQ(cow.axeX, Vec3(2, 0, 0));
  // The x part stays in axeX while y and z move to axeZ, so (2, 0.5, 0.25) is split without losing
  // anything.
  EXPECT_EQ(cow.axeZ, Vec3(0, 0.5f, 0.25f));
  EXPECT_TRUE(cow.animator->GetBool("move"));
  const Vec3 d = cow.destination;
  // The bounds are the corners A (-1, 1) and B (1, 1.6) in x and z.
  EXPECT_GE(d.x, -1.0f);
  EXPECT_LE(d.x, 1.0f);
  EXPECT_GE(d.z, 1.0f);
  EXPECT_LE(d.z, 1.6f);
  EXPECT_EQ(d.y, 0.0f);
  // The alarm was set during the frame just run, 30 to 120 s ahead; the 0.1 allows for time that
  // has passed since.
  EXPECT_GE(cow.alarm, Now() + 30.0 - 0.1);
  EXPECT_LE(cow.alarm, Now() + 120.0);
  // The model faces away from where the cow walks (it is turned half a turn).
  EXPECT_LT(glm::dot(cow.node().forward(), d - cow.node().position()), 0.0f);

  const Vec3 start = cow.node().position();
  // The nearest possible destination is 1 unit away and the cow halts 0.5 short of it, so it walks
  // for at least 5 s and is still moving after 4.
  w.StepSeconds(4.0);
  EXPECT_NEAR(glm::distance(cow.node().position(), start), 0.4f, 0.02f) << "0.1 units per second";
  // The farthest corner is about 1.89 units off, a walk of some 14 s. After 29 s the cow has
  // surely halted, yet the earliest alarm at 30 s has not gone off.
  w.StepSeconds(25.0);
  EXPECT_EQ(cow.dist, 0.0f);
  EXPECT_LE(glm::distance(cow.node().position(), d), 0.5f + 1e-4f);
  // One frame's walk is only 0.1 / 64 units, so the cow cannot overshoot the 0.5 stopping distance
  // by 0.01.
  EXPECT_GT(glm::distance(cow.node().position(), d), 0.49f);
  EXPECT_FALSE(cow.animator->GetBool("move"));
  // The flag has already dropped; the animator gets these frames to reach its new state.
  w.StepFrames(20);
  EXPECT_TRUE(cow.animator->currentState().IsName("Graze"));
  // At its alarm it sets off again.
  w.StepSeconds(cow.alarm - Now() + 0.1);
  EXPECT_TRUE(cow.animator->GetBool("move"));
  EXPECT_GT(cow.dist, 0.0f);
}

TEST_F(FarmPropsTest, SpinnersTurnAboutTheirOwnAxes) {
  struct Case {
    const char* flags;
    Vec3 expectedEuler;
  };
  const Case cases[] = {
      {R"("ForwardY": true)", {0, 90, 0}},
      {R"("ReverseY": true)", {0, -90, 0}},
      {R"("ForwardY": true, "ReverseY": true)", {0, 0, 0}},
      {R"("ForwardX": true)", {90, 0, 0}},
      {R"("ReverseZ": true)", {0, 0, -90}},
  };
  std::string objects;
  // The 5 in this loop and the two below is the length of cases, so another case needs all three
  // changed.
  for (int i = 0; i < 5; ++i)
    objects += (i ? "," : "") + std::string(R"({"name": "S)") + std::to_string(i) +
               R"(", "components": [{"type": "rotate", "fields": {"speed": 90, )" + cases[i].flags + "}}]}";
  content.Write("scenes/Spin.json", R"({"objects": [)" + objects + "]}");
  ASSERT_TRUE(LoadScene("Spin"));
  w.StepFrames(1);
  std::vector<engine::Quat> before;
  for (int i = 0; i < 5; ++i) before.push_back(w.world().Find("S" + std::to_string(i))->node().localRotation());
  w.StepFrames(64);  // one second
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].flags);
    const engine::Quat q = w.world().Find("S" + std::to_string(i))->node().localRotation();
    // Undoing the earlier rotation leaves the turn of this one second: 90 degrees at speed 90, or
    // nothing when opposite flags cancel out.
    const engine::Quat turn = glm::inverse(before[static_cast<std::size_t>(i)]) * q;
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(turn, engine::FromEulerDegrees(cases[i].expectedEuler))), 1.0f, 1e-4f);
  }
}

TEST_F(FarmPropsTest, DecorationKindsByName) {
  struct Case {
    const char* text;
    SETS_TYPE kind;
    bool refused;
  };
  // NONE is both a valid name and the answer to a refused one, so only the log tells them apart.
  // Case matters: "lamp" is refused.
  const Case cases[] = {{"BED", SETS_TYPE::BED, false},   {"LAMP", SETS_TYPE::LAMP, false},
                        {"NONE", SETS_TYPE::NONE, false}, {"COUNT", SETS_TYPE::NONE, true},
                        {"lamp", SETS_TYPE::NONE, true},  {"", SETS_TYPE::NONE, true}};
  for (const Case& c : cases) {
    w.log().Clear();
    EXPECT_EQ(Set::GetSetType(c.text), c.kind) << c.text;
    EXPECT_EQ(w.log().Count(LogLevel::Error, std::string("Invalid param ") + c.text), c.refused ? 1u : 0u) << c.text;
  }
}

TEST_F(FarmPropsTest, TheCaravanWearsTheFamilyTexture) {
  // Box uses the material named in the Roulotte and Wheel another, so the test can tell which
  // renderers are retextured.
  content.Write("scenes/Camp.json", R"({"objects": [{"name": "Caravan",
    "components": [{"type": "Roulotte", "fields": {"model": "Caravan/Model", "material": "garden/caravan",
                                                   "textureFamily": "garden/icons/caravan_family"}}],
    "children": [{"name": "Model", "children": [
      {"name": "Box", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "material": "garden/caravan"}}]},
      {"name": "Wheel", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "material": "garden/dark"}}]}]}]}]})");
  ASSERT_TRUE(LoadScene("Camp"));
  w.StepFrames(1);
  const auto* family = db.Find<engine::Texture>("garden/icons/caravan_family");
  const auto* shared = db.Find<engine::Material>("garden/caravan");
  const auto* box = w.world().Find("Caravan/Model/Box")->Find<engine::MeshRenderer>();
  const auto* wheel = w.world().Find("Caravan/Model/Wheel")->Find<engine::MeshRenderer>();
  EXPECT_EQ(box->material()->mainTexture(), family);
  // The box must hold a different material object, since texturing the shared one would change it
  // for its other users.
  EXPECT_NE(box->material(), shared);
  EXPECT_NE(shared->mainTexture(), family) << "the content's material is left as it was";
  EXPECT_EQ(wheel->material(), db.Find<engine::Material>("garden/dark"));
}

}  // namespace
