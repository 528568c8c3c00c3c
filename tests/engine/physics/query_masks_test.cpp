// Every mask against colliders on five layers, and every way of asking for
// triggers, through each kind of query.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_scene.h"

namespace {

using engine::LayerMask;
using engine::TriggerHits;
using engine::Vec3;

// Lane i holds a sphere of radius 1 at (10 i, 0, 10) on kLayers[i].
constexpr int kLayers[] = {0, LayerMask::kNoQueryLayer, 4, 8, 31};

// Each query form: does it find the collider in lane x with this mask?
struct Form {
  const char* name;
  // A plain function pointer, so the lambdas below can't capture anything and get all they need as
  // arguments.
  bool (*finds)(engine::PhysicsWorld&, float x, LayerMask, TriggerHits);
};

const Form kForms[] = {
    {"CastRay",
     [](engine::PhysicsWorld& p, float x, LayerMask m, TriggerHits t) {
       return p.CastRay({x, 0, 0}, {0, 0, 1}, engine::PhysicsWorld::kInfinity, m, t).has_value();
     }},
    {"SweepSphere",
     [](engine::PhysicsWorld& p, float x, LayerMask m, TriggerHits t) {
       // The lanes are 10 apart, while a sphere of radius 1 and a sweep of 0.5 meet within 1.5, so
       // a form can't pick up a neighbouring lane.
       return p.SweepSphere({x, 0, 0}, 0.5f, {0, 0, 1}, engine::PhysicsWorld::kInfinity, m, t).has_value();
     }},
    {"SweepSphereStartingInside",
     [](engine::PhysicsWorld& p, float x, LayerMask m, TriggerHits t) {
       // Starts at the collider's centre, so a hit counts here just when it reports distance 0,
       // the sign of an overlap at the start.
       auto hit = p.SweepSphere({x, 0, 10}, 0.5f, {0, 0, 1}, 5.0f, m, t);
       return hit.has_value() && hit->distance == 0.0f;
     }},
    {"OverlapSphere",
     [](engine::PhysicsWorld& p, float x, LayerMask m, TriggerHits t) {
       return !p.OverlapSphere({x, 0, 10}, 0.5f, m, t).empty();
     }},
};

struct MaskRow {
  const char* name;
  LayerMask mask;
  const char* finds;  // one mark per lane: 'x' found, '.' not
};

// Asks each mask of every query form, lane by lane, and compares the marks as one string. The
// default mask leaves out layer 1, which is lane 1, so its row reads "x.xxx"; `~GetMask("Water")`
// clears bit 4, which is lane 2, and gives "xx.xx".
TEST(QueryMasks, EachMaskFindsExactlyItsLayers) {
  physicstest::LayerNamesGuard names;
  // Asserted, because a name that failed to register would add no bit to the masks below and make
  // the rows misleading.
  ASSERT_TRUE(LayerMask::SetLayerName(8, "Enemy"));
  ASSERT_TRUE(LayerMask::SetLayerName(31, "Top"));
  ASSERT_TRUE(LayerMask::SetLayerName(4, "Water"));
  // Built after the names are set, since `GetMask` looks them up when it is called. Built earlier,
  // "Water" would add no bit.
  const std::vector<MaskRow> rows = {
      {"default", LayerMask::DefaultQueryLayers(), "x.xxx"},
      {"everything", LayerMask::Everything(), "xxxxx"},
      {"nothing", LayerMask::Nothing(), "....."},
      {"Default", LayerMask::GetMask("Default"), "x...."},
      {"NoQuery", LayerMask::GetMask("NoQuery"), ".x..."},
      {"Water, Nope", LayerMask::GetMask("Water", "Nope"), "..x.."},
      {"Enemy, Top", LayerMask::GetMask("Enemy", "Top"), "...xx"},
      {"all but Water", ~LayerMask::GetMask("Water"), "xx.xx"},
      {"Default, NoQuery, Water", LayerMask::GetMask("Default", "NoQuery", "Water"), "xxx.."},
      {"unknown name", LayerMask::GetMask("Nope"), "....."},
  };
  physicstest::PhysicsScene s;
  // The count of five must match `kLayers` and the length of the `finds` strings.
  for (int i = 0; i < 5; ++i)
    s.Sphere("Lane" + std::to_string(i), {10.0f * static_cast<float>(i), 0, 10}, 1.0f, kLayers[i]);
  for (const MaskRow& row : rows)
    for (const Form& form : kForms) {
      std::string got;
      for (int i = 0; i < 5; ++i)
        got += form.finds(s.physics, 10.0f * static_cast<float>(i), row.mask, TriggerHits::AsWorldSays) ? 'x' : '.';
      EXPECT_EQ(got, row.finds) << form.name << " with mask " << row.name;
    }
}

// The world's setting matters just when a query asks for `AsWorldSays`; `Skip` and `Include`
// override it both ways. The solid lane is found in every row.
TEST(QueryMasks, TriggersAreSeenAsAskedAndSolidsAlways) {
  struct Row {
    bool global;
    TriggerHits asked;
    const char* finds;  // trigger lane, then solid lane
  };
  const Row rows[] = {
      {true, TriggerHits::AsWorldSays, "xx"}, {false, TriggerHits::AsWorldSays, ".x"},
      {true, TriggerHits::Skip, ".x"},        {false, TriggerHits::Skip, ".x"},
      {true, TriggerHits::Include, "xx"},     {false, TriggerHits::Include, "xx"},
  };
  physicstest::PhysicsScene s;
  s.Sphere("Gate", {0, 0, 10}, 1.0f, 0, true);
  s.Sphere("Post", {10, 0, 10}, 1.0f);
  for (const Row& row : rows) {
    // Set anew for each row, as the scene is shared by them all.
    s.physics.queriesHitTriggers(row.global);
    for (const Form& form : kForms) {
      std::string got;
      for (float x : {0.0f, 10.0f})
        got += form.finds(s.physics, x, LayerMask::DefaultQueryLayers(), row.asked) ? 'x' : '.';
      EXPECT_EQ(got, row.finds) << form.name << " asking " << engine::TriggerHitsName(row.asked)
                                << " with queriesHitTriggers " << row.global;
    }
  }
}

}  // namespace
