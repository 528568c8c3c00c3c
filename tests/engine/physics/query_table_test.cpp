// One scene of colliders in lanes along x, each lane queried along +z; every
// row is one query and the result it must give.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace {

using engine::LayerMask;
using engine::TriggerHits;
using engine::Vec3;

// Picks the call to make; a `Sweep` also uses the direction and length limit, an `Overlap` ignores
// both.
enum class Query { Ray, Sweep, Overlap };

// One query and what it must give. The defaults describe a ray along +z with no length limit that
// hits nothing, so a row names just what differs. Designated initialisers must keep the order of
// the fields here; moving a field means reordering the rows that use it.
struct QueryCase {
  const char* label;
  Query query;
  Vec3 origin;
  Vec3 direction{0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
  float maxDistance = engine::PhysicsWorld::kInfinity;
  LayerMask mask = LayerMask::DefaultQueryLayers();
  TriggerHits triggers = TriggerHits::AsWorldSays;
  // The world's own trigger setting, applied before the query; it counts when `triggers` is
  // `AsWorldSays`.
  bool globalTriggers = true;
  // Object names hit, comma separated for overlaps; "" for nothing.
  const char* expect = "";
  // Left empty, this is not checked; the same goes for the normal and the point.
  std::optional<float> distance{};
  std::optional<Vec3> normal{};
  std::optional<Vec3> point{};
  // Allowed error for the distance and the point. Rows that start in overlap set it to 0, as their
  // distance must be exactly 0.
  float tolerance = 0.005f;
};

// Lets GoogleTest print a failing row by its label instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const QueryCase& c) { return out << c.label; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Defined ahead of `kCases`, which uses it: globals in one source file are initialised from top to
// bottom.
const float kRoot2 = std::sqrt(2.0f);
const float kInv2 = 1.0f / std::sqrt(2.0f);
// A sphere of radius 0.5 this far from a box corner, along the diagonal.
Vec3 NearCorner(float gap) { return Vec3(11.0f, 1.0f, 11.0f) + Vec3(gap / std::sqrt(3.0f)); }

const std::vector<QueryCase> kCases = {
    // Rays: shapes, grazing, starting inside, distance limits, placement.
    {.label = "RayHitsSphereFront",
     .query = Query::Ray,
     .origin = {0, 0, 0},
     .expect = "Ball",
     .distance = 9.0f,
     .normal = Vec3(0, 0, -1),
     .point = Vec3(0, 0, 9)},
    {.label = "RayDirectionNeedNotBeUnit",
     .query = Query::Ray,
     .origin = {0, 0, 0},
     .direction = {0, 0, 5},
     .expect = "Ball",
     .distance = 9.0f},
    {.label = "RayHitsBoxFace",
     .query = Query::Ray,
     .origin = {10, 0, 0},
     .expect = "Crate",
     .distance = 9.0f,
     .normal = Vec3(0, 0, -1)},
    {.label = "RayHitsCapsuleSide",
     .query = Query::Ray,
     .origin = {20, 0, 0},
     .expect = "Pill",
     .distance = 9.5f,
     .normal = Vec3(0, 0, -1)},
    {.label = "RayFromFarAway",
     .query = Query::Ray,
     .origin = {0, 0, -1000},
     .expect = "Ball",
     .distance = 1009.0f,
     .tolerance = 0.01f},
    {.label = "RayGrazesSphereJustInside",
     .query = Query::Ray,
     .origin = {0.99f, 0, 0},
     .expect = "Ball",
     .distance = 10.0f - std::sqrt(1.0f - 0.99f * 0.99f),
     .normal = Vec3(0.99f, 0, -std::sqrt(1.0f - 0.99f * 0.99f))},
    {.label = "RayPassesJustBesideSphere", .query = Query::Ray, .origin = {1.01f, 0, 0}},
    {.label = "RayGrazesBoxEdgeJustInside",
     .query = Query::Ray,
     .origin = {10.99f, 0, 0},
     .expect = "Crate",
     .distance = 9.0f},
    {.label = "RayPassesJustBesideBox", .query = Query::Ray, .origin = {11.01f, 0, 0}},
    {.label = "RayStartingInsideDoesNotHitIt", .query = Query::Ray, .origin = {0, 0, 10}},
    {.label = "RayStopsShortOfMaxDistance", .query = Query::Ray, .origin = {0, 0, 0}, .maxDistance = 8.99f},
    {.label = "RayReachesWithinMaxDistance",
     .query = Query::Ray,
     .origin = {0, 0, 0},
     .maxDistance = 9.01f,
     .expect = "Ball",
     .distance = 9.0f},
    {.label = "RayOfZeroLength", .query = Query::Ray, .origin = {0, 0, 8.99f}, .maxDistance = 0.0f},
    {.label = "RayOfNegativeLength", .query = Query::Ray, .origin = {0, 0, 0}, .maxDistance = -1.0f},
    {.label = "RayPointingAway", .query = Query::Ray, .origin = {0, 0, 0}, .direction = {0, 0, -1}},
    {.label = "RayZeroDirection", .query = Query::Ray, .origin = {0, 0, 0}, .direction = {0, 0, 0}},
    {.label = "RayNaNOrigin", .query = Query::Ray, .origin = {kNaN, 0, 0}},
    {.label = "RayNaNMaxDistance", .query = Query::Ray, .origin = {0, 0, 0}, .maxDistance = kNaN},
    {.label = "RayMeetsTheNearerOfTwo", .query = Query::Ray, .origin = {70, 0, 0}, .expect = "Front", .distance = 9.0f},
    {.label = "RayMeetsRotatedBoxCorner",
     .query = Query::Ray,
     .origin = {80, 0, 0},
     .expect = "Rolled",
     .distance = 10.0f - kRoot2},
    {.label = "RayMeetsRotatedBoxFace",
     .query = Query::Ray,
     .origin = {80.5f, 0, 0},
     .expect = "Rolled",
     .distance = 10.0f - (kRoot2 - 0.5f),
     .normal = Vec3(kInv2, 0, -kInv2)},
    {.label = "RayMeetsSphereScaledByLargestAxis",
     .query = Query::Ray,
     .origin = {90, 0, 0},
     .expect = "Stretched",
     .distance = 8.0f},
    {.label = "RayMeetsSphereScaledAcross", .query = Query::Ray, .origin = {91.9f, 0, 0}, .expect = "Stretched"},
    {.label = "RayMeetsChildBoxPlacedByParent",
     .query = Query::Ray,
     .origin = {98, 0, 0},
     .expect = "Nested",
     .distance = 9.0f,
     .normal = Vec3(0, 0, -1)},
    {.label = "RayPassesWhereChildBoxWouldBeUnscaled", .query = Query::Ray, .origin = {99.3f, 0, 0}},
    {.label = "RayMeetsSidewaysCapsuleCap",
     .query = Query::Ray,
     .origin = {111.5f, 0, 0},
     .expect = "Sideways",
     .distance = 10.0f - std::sqrt(0.75f)},
    {.label = "RayPassesSidewaysCapsuleEnd", .query = Query::Ray, .origin = {112.01f, 0, 0}},
    {.label = "RayMeetsSidewaysCapsuleScaledRadius",
     .query = Query::Ray,
     .origin = {110, 0.99f, 0},
     .expect = "Sideways",
     .distance = 10.0f - std::sqrt(1.0f - 0.99f * 0.99f)},
    {.label = "RayPassesSidewaysCapsuleScaledRadius", .query = Query::Ray, .origin = {110, 1.01f, 0}},
    {.label = "RayMeetsCapsuleShorterThanItsDiameterAsASphere",
     .query = Query::Ray,
     .origin = {120, 0.9f, 0},
     .expect = "Stubby",
     .distance = 10.0f - std::sqrt(1.0f - 0.81f)},
    {.label = "RaySeesTriggerByDefault",
     .query = Query::Ray,
     .origin = {50, 0, 0},
     .expect = "Volume",
     .distance = 9.0f},
    {.label = "RayIgnoringTriggers", .query = Query::Ray, .origin = {50, 0, 0}, .triggers = TriggerHits::Skip},

    // Sphere casts.
    {.label = "SweepHitsSphereHeadOn",
     .query = Query::Sweep,
     .origin = {0, 0, 0},
     .radius = 0.5f,
     .expect = "Ball",
     .distance = 8.5f,
     .normal = Vec3(0, 0, -1),
     .point = Vec3(0, 0, 9)},
    {.label = "SweepGrazesSphereJustInside",
     .query = Query::Sweep,
     .origin = {1.49f, 0, 0},
     .radius = 0.5f,
     .expect = "Ball",
     .distance = 10.0f - std::sqrt(2.25f - 1.49f * 1.49f)},
    {.label = "SweepPassesJustBesideSphere", .query = Query::Sweep, .origin = {1.51f, 0, 0}, .radius = 0.5f},
    {.label = "SweepGrazesBoxEdgeJustInside",
     .query = Query::Sweep,
     .origin = {11.49f, 0, 0},
     .radius = 0.5f,
     .expect = "Crate",
     .distance = 9.0f - std::sqrt(0.25f - 0.49f * 0.49f)},
    {.label = "SweepPassesJustBesideBox", .query = Query::Sweep, .origin = {11.51f, 0, 0}, .radius = 0.5f},
    {.label = "SweepGrazesCapsuleJustInside",
     .query = Query::Sweep,
     .origin = {20.99f, 0, 0},
     .radius = 0.5f,
     .expect = "Pill",
     .distance = 10.0f - std::sqrt(1.0f - 0.99f * 0.99f)},
    {.label = "SweepPassesJustBesideCapsule", .query = Query::Sweep, .origin = {21.01f, 0, 0}, .radius = 0.5f},
    {.label = "SweepStartingInOverlapReportsDistanceZero",
     .query = Query::Sweep,
     .origin = {0, 0, 8.8f},
     .radius = 0.5f,
     .expect = "Ball",
     .distance = 0.0f,
     .normal = Vec3(0, 0, -1),
     .point = Vec3(0, 0, 8.8f),
     .tolerance = 0.0f},
    {.label = "SweepStartingInsideReportsDistanceZero",
     .query = Query::Sweep,
     .origin = {0, 0, 10},
     .radius = 0.5f,
     .expect = "Ball",
     .distance = 0.0f,
     .tolerance = 0.0f},
    {.label = "SweepOfPointStartingInside",
     .query = Query::Sweep,
     .origin = {0, 0, 10},
     .radius = 0.0f,
     .expect = "Ball",
     .distance = 0.0f,
     .tolerance = 0.0f},
    {.label = "SweepOfPointActsAsRay",
     .query = Query::Sweep,
     .origin = {0, 0, 0},
     .radius = 0.0f,
     .expect = "Ball",
     .distance = 9.0f},
    {.label = "SweepStopsShortOfMaxDistance",
     .query = Query::Sweep,
     .origin = {0, 0, 0},
     .radius = 0.5f,
     .maxDistance = 8.49f},
    {.label = "SweepReachesWithinMaxDistance",
     .query = Query::Sweep,
     .origin = {0, 0, 0},
     .radius = 0.5f,
     .maxDistance = 8.51f,
     .expect = "Ball",
     .distance = 8.5f},
    {.label = "SweepOfZeroLengthOutside",
     .query = Query::Sweep,
     .origin = {0, 0, 0},
     .radius = 0.5f,
     .maxDistance = 0.0f},
    {.label = "SweepOfZeroLengthInOverlap",
     .query = Query::Sweep,
     .origin = {0, 0, 8.8f},
     .radius = 0.5f,
     .maxDistance = 0.0f,
     .expect = "Ball",
     .distance = 0.0f,
     .tolerance = 0.0f},
    {.label = "SweepNegativeRadius", .query = Query::Sweep, .origin = {0, 0, 0}, .radius = -0.5f},
    {.label = "SweepMeetsTheNearerOfTwo",
     .query = Query::Sweep,
     .origin = {70, 0, 0},
     .radius = 0.5f,
     .expect = "Front",
     .distance = 8.5f},
    {.label = "SweepStartingInNoQueryLayer", .query = Query::Sweep, .origin = {30, 0, 10}, .radius = 0.5f},
    {.label = "SweepStartingInTriggerIgnoringTriggers",
     .query = Query::Sweep,
     .origin = {50, 0, 10},
     .radius = 0.5f,
     .triggers = TriggerHits::Skip},
    {.label = "SweepStartingInTriggerCollidingWithTriggers",
     .query = Query::Sweep,
     .origin = {50, 0, 10},
     .radius = 0.5f,
     .triggers = TriggerHits::Include,
     .globalTriggers = false,
     .expect = "Volume",
     .distance = 0.0f,
     .tolerance = 0.0f},

    // Overlaps.
    {.label = "OverlapJustInsideSphere",
     .query = Query::Overlap,
     .origin = {0, 0, 8.51f},
     .radius = 0.5f,
     .expect = "Ball"},
    {.label = "OverlapJustOutsideSphere", .query = Query::Overlap, .origin = {0, 0, 8.49f}, .radius = 0.5f},
    {.label = "OverlapJustInsideBoxCorner",
     .query = Query::Overlap,
     .origin = NearCorner(0.49f),
     .radius = 0.5f,
     .expect = "Crate"},
    {.label = "OverlapJustOutsideBoxCorner", .query = Query::Overlap, .origin = NearCorner(0.51f), .radius = 0.5f},
    {.label = "OverlapJustInsideBoxFace",
     .query = Query::Overlap,
     .origin = {11.49f, 0, 10},
     .radius = 0.5f,
     .expect = "Crate"},
    {.label = "OverlapJustOutsideBoxFace", .query = Query::Overlap, .origin = {11.51f, 0, 10}, .radius = 0.5f},
    {.label = "OverlapJustInsideCapsuleSide",
     .query = Query::Overlap,
     .origin = {20.99f, 0, 10},
     .radius = 0.5f,
     .expect = "Pill"},
    {.label = "OverlapJustOutsideCapsuleSide", .query = Query::Overlap, .origin = {21.01f, 0, 10}, .radius = 0.5f},
    {.label = "OverlapJustInsideCapsuleCap",
     .query = Query::Overlap,
     .origin = {20, 1.49f, 10},
     .radius = 0.5f,
     .expect = "Pill"},
    {.label = "OverlapJustOutsideCapsuleCap", .query = Query::Overlap, .origin = {20, 1.51f, 10}, .radius = 0.5f},
    {.label = "OverlapOfPointInside", .query = Query::Overlap, .origin = {0, 0, 10}, .radius = 0.0f, .expect = "Ball"},
    {.label = "OverlapOfSeveralInCreationOrder",
     .query = Query::Overlap,
     .origin = {5, 0, 10},
     .radius = 6.0f,
     .expect = "Ball,Crate"},
    {.label = "OverlapJustInsideScaledSphere",
     .query = Query::Overlap,
     .origin = {92.49f, 0, 10},
     .radius = 0.5f,
     .expect = "Stretched"},
    {.label = "OverlapJustOutsideScaledSphere", .query = Query::Overlap, .origin = {92.51f, 0, 10}, .radius = 0.5f},
    {.label = "OverlapNegativeRadius", .query = Query::Overlap, .origin = {0, 0, 10}, .radius = -1.0f},
    {.label = "OverlapNaNCentre", .query = Query::Overlap, .origin = {0, kNaN, 10}, .radius = 1.0f},
    {.label = "OverlapSeesTriggerByDefault",
     .query = Query::Overlap,
     .origin = {50, 0, 10},
     .radius = 0.5f,
     .expect = "Volume"},
    {.label = "OverlapIgnoringTriggers",
     .query = Query::Overlap,
     .origin = {50, 0, 10},
     .radius = 0.5f,
     .triggers = TriggerHits::Skip},
};

// GoogleTest makes a new fixture for each row, so each query gets its own scene, and a changed
// trigger setting doesn't carry over.
class QueryTable : public ::testing::TestWithParam<QueryCase> {
protected:
  void SetUp() override {
    auto& s = scene;
    // Spans z 9 to 11. A ray meets it at 9 and a sweep of radius 0.5 at 8.5. Offset by 1.49, that
    // sweep stops where the centres are 1.5 apart: 10 - sqrt(2.25 - 2.2201), about 9.83.
    s.Sphere("Ball", {0, 0, 10}, 1.0f);
    // Reaches from 9 to 11 in x and z, with the corner (11, 1, 11) that `NearCorner` measures
    // from. A sweep at x 11.49 is 0.49 past the edge and touches it at 9 - sqrt(0.25 - 0.2401),
    // about 8.90.
    s.Box("Crate", {10, 0, 10}, Vec3(2));
    // Stands along y by default. The height of 2 includes the caps, so it ends at y 1, and a
    // sphere of radius 0.5 overlaps it at 1.49 but not at 1.51.
    s.Capsule("Pill", {20, 0, 10}, 0.5f, 2.0f);
    // On the layer the default mask leaves out, so even a sweep that starts at its centre finds
    // nothing.
    s.Sphere("Hidden", {30, 0, 10}, 1.0f, LayerMask::kNoQueryLayer);
    s.Sphere("Pool", {40, 0, 10}, 1.0f, 4);
    // The trigger of the table. One row asks with `Include` while the world's setting is off, and
    // must still find it.
    s.Box("Volume", {50, 0, 10}, Vec3(2), 0, true);
    s.Sphere("Foe", {60, 0, 10}, 1.0f, 8);
    s.Box("Front", {70, 0, 10}, Vec3(2));
    // Lies behind "Front" in the same lane, from z 13 to 15, so reporting it would mean the nearer
    // hit was missed.
    s.Sphere("Back", {70, 0, 14}, 1.0f);
    // Turned by 45 degrees, the cube points an edge at the ray. The edge is sqrt(2) from the
    // centre, so it is met at about 8.59. At x 80.5 the ray meets the slanted face 0.5 deeper, at
    // about 9.09, with a normal halfway between +x and -z.
    s.Box("Rolled", {80, 0, 10}, Vec3(2)).node().eulerDegrees({0, 45, 0});
    // The largest axis scales the radius in all directions: 0.5 * 4 = 2. So the ray hits at 8, and
    // the ball also reaches x 92, although x itself is not scaled.
    s.Sphere("Stretched", {90, 0, 10}, 0.5f).node().localScale({1, 1, 4});
    auto& holder = s.At("Holder", {100, 0, 10});
    // Scales and turns the child along with it. This must stay in step with the lane numbers of
    // the "Nested" rows.
    holder.node().localScale(Vec3(2));
    holder.node().eulerDegrees({0, 90, 0});
    auto& nested = s.w.Create("Nested", &holder).Attach<engine::BoxCollider>();
    // The offset (0, 0, -1) is doubled to -2 along z and turned onto -x, which puts the box at
    // (98, 0, 10). Its default size of 1 becomes 2, so it spans x 97 to 99 and is hit at 9. With
    // the scale left out it would sit at x 99 and reach 99.5, which the ray at 99.3 would hit.
    nested.center({0, 0, -1});
    // The height of 0.5 is less than the diameter of 2, so the capsule acts as a sphere of radius
    // 1. At y 0.9 the ray meets it at 10 - sqrt(0.19), about 9.56.
    s.Capsule("Stubby", {120, 0, 10}, 1.0f, 0.5f);
    // Lies along x. The larger scale across its axis, 2 in z, doubles the radius to 1 in y as
    // well, while the length stays 4, so it spans x 108 to 112. The cap's centre is at 111; a ray
    // at 111.5 is 0.5 past it and hits at 10 - sqrt(0.75), about 9.13.
    s.Capsule("Sideways", {110, 0, 10}, 0.5f, 4.0f, engine::CapsuleCollider::kX).node().localScale({1, 1, 2});
  }

  // Built with the fixture, so it is ready when `SetUp` fills it.
  physicstest::PhysicsScene scene;
};

// Runs the row's query, then compares the names first and the geometry after. The distance, normal
// and point are checked just for rays and sweeps that hit, and just where the row lists them.
TEST_P(QueryTable, GivesTheListedResult) {
  const QueryCase& c = GetParam();
  auto& physics = scene.physics;
  physics.queriesHitTriggers(c.globalTriggers);
  // Stays empty for an overlap, which has names but no hit to measure.
  std::optional<engine::RayHit> hit;
  std::string got;
  switch (c.query) {
    case Query::Ray:
      hit = physics.CastRay(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
      got = physicstest::PhysicsScene::NameOf(hit);
      break;
    case Query::Sweep:
      hit = physics.SweepSphere(c.origin, c.radius, c.direction, c.maxDistance, c.mask, c.triggers);
      got = physicstest::PhysicsScene::NameOf(hit);
      break;
    case Query::Overlap:
      got = physicstest::PhysicsScene::Names(physics.OverlapSphere(c.origin, c.radius, c.mask, c.triggers));
      break;
  }
  // Asserted, since the distance and normal of a wrong collider, or of a missing hit, would say
  // nothing useful.
  ASSERT_EQ(got, c.expect);
  if (!hit) return;
  if (c.distance) {
    EXPECT_NEAR(hit->distance, *c.distance, c.tolerance);
  }
  if (c.normal) {
    // The direction check below assumes a unit normal; without this one, a too long normal could
    // pass it.
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
    // A cosine above 0.9999 allows less than about 0.8 degrees between the two. The listed normal
    // is normalised first, so a row may give it in any length.
    EXPECT_GT(glm::dot(hit->normal, glm::normalize(*c.normal)), 0.9999f)
        << "normal " << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
  }
  if (c.point) {
    // The floor of 1e-4 is needed for rows with tolerance 0, where a strict "less than 0" could
    // not hold. One such row starts a sweep in overlap and expects its own origin, (0, 0, 8.8), as
    // the point.
    EXPECT_LT(glm::length(hit->point - *c.point), std::max(c.tolerance, 1e-4f));
  }
}

INSTANTIATE_TEST_SUITE_P(Lanes, QueryTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QueryCase>& tested) {
                           // The label becomes part of the test's name, so labels must be unique
                           // and made of letters, digits or underscores.
                           return std::string(tested.param.label);
                         });

}  // namespace
