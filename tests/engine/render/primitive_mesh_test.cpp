/*
 * Tests the built-in primitive meshes against a table that gives each shape its bounding box and a
 * function for the distance from its ideal surface. The parameterised tests run once for each
 * table entry and check what the shapes have in common: matching array sizes, unit normals,
 * texture coordinates within 0 to 1, and triangles that face the way their normals point. The
 * plain tests pin exact counts for the flat-sided shapes, the conversion of names, and the sharing
 * of built-in meshes. A new shape gets the common checks by being added to the table.
 */
#include "engine/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

namespace engine {
namespace {

// What one shape must measure: the corners of its bounding box and a function that returns 0 for a
// point on its surface.
struct PrimitiveCase {
  PrimitiveType type;
  Vec3 min;
  Vec3 max;
  // How far a vertex may be from the surface the shape describes.
  std::function<float(Vec3)> surfaceError;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << PrimitiveTypeName(c.type); }

// Clamping y gives the nearest point of the segment from lo to hi on the y axis. For (0, 1, 0) and
// the range -0.5 to 0.5 that is (0, 0.5, 0), a distance of 0.5. lo must not exceed hi, or
// std::clamp is undefined.
float DistanceToSegmentY(Vec3 p, float lo, float hi) {
  const Vec3 axis(0.0f, std::clamp(p.y, lo, hi), 0.0f);
  return glm::distance(p, axis);
}

// The capsule is every point 0.5 from a segment that itself reaches 0.5 up and down, which gives
// its height limit of 1.
const PrimitiveCase kCases[] = {
    {PrimitiveType::Sphere,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     [](Vec3 p) { return std::abs(glm::length(p) - 0.5f); }},
    {PrimitiveType::Capsule,
     {-0.5f, -1.0f, -0.5f},
     {0.5f, 1.0f, 0.5f},
     [](Vec3 p) { return std::abs(DistanceToSegmentY(p, -0.5f, 0.5f) - 0.5f); }},
    {PrimitiveType::Cylinder,
     {-0.5f, -1.0f, -0.5f},
     {0.5f, 1.0f, 0.5f},
     [](Vec3 p) {
       const float radial = std::hypot(p.x, p.z);
       // Points on the end discs need their own case: a cap's centre has radial 0 and would count
       // as 0.5 off if only the side wall were measured.
       const bool onCap = std::abs(std::abs(p.y) - 1.0f) < 1e-6f && radial <= 0.5f + 1e-6f;
       return onCap ? 0.0f : std::abs(radial - 0.5f);
     }},
    {PrimitiveType::Cube,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     [](Vec3 p) {
       // On a cube's surface the largest absolute coordinate is 0.5, as in (0.5, 0.2, -0.1).
       return std::abs(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) - 0.5f);
     }},
    {PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, [](Vec3 p) { return std::abs(p.y); }},
    {PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, [](Vec3 p) { return std::abs(p.z); }},
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, IsAWellFormedMeshOfTheDocumentedSize) {
  const PrimitiveCase& c = GetParam();
  const Mesh& mesh = BuiltinMesh(c.type);
  EXPECT_EQ(mesh.name(), PrimitiveTypeName(c.type));
  ASSERT_GT(mesh.triangleCount(), 0);
  // The loops below index normals and uv by vertex, so a size mismatch has to end the test here.
  ASSERT_EQ(mesh.normals().size(), mesh.vertices().size());
  ASSERT_EQ(mesh.uv().size(), mesh.vertices().size());

  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(mesh.bounds().min()[i], c.min[i], 1e-5f);
    EXPECT_NEAR(mesh.bounds().max()[i], c.max[i], 1e-5f);
  }
  for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
    EXPECT_NEAR(glm::length(mesh.normals()[i]), 1.0f, 1e-5f) << "vertex " << i;
    EXPECT_LT(c.surfaceError(mesh.vertices()[i]), 1e-5f) << "vertex " << i;
    const Vec2 uv = mesh.uv()[i];
    EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << "vertex " << i;
  }
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& t = mesh.triangles();
  for (std::size_t k = 0; k < t.size(); k += 3) {
    const Vec3 face = glm::cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
    // Stops the test because a triangle without area has a zero cross product, and so no front
    // side to compare with the normals.
    ASSERT_GT(glm::length(face), 0.0f) << "triangle " << k / 3 << " has no area";
    // The front face (mesh.h's winding) is the side the normals point to.
    EXPECT_GT(glm::dot(face, n[t[k]] + n[t[k + 1]] + n[t[k + 2]]), 0.0f) << "triangle " << k / 3;
  }
}

TEST_P(PrimitiveMeshTest, NormalsPointAwayFromTheCentre) {
  const Mesh& mesh = BuiltinMesh(GetParam().type);
  for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
    const Vec3 p = mesh.vertices()[i];
    if (glm::length(p) < 1e-6f) continue;
    // Holds for convex shapes around the origin. On the plane and the quad the position is at
    // right angles to the normal, so the product is 0; hence "greater or equal", with a little
    // room for rounding.
    EXPECT_GE(glm::dot(p, mesh.normals()[i]), -1e-6f) << "vertex " << i;
  }
}

// The last argument names each test after its shape. The test framework needs these names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(AllShapes, PrimitiveMeshTest, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(PrimitiveTypeName(tested.param.type)); });

TEST(PrimitiveMesh, FlatShapesHaveTheirDocumentedGridsAndFacing) {
  const Mesh& cube = BuiltinMesh(PrimitiveType::Cube);
  // Each of the 6 faces has 4 vertices of its own, because a corner shared between faces would
  // need three different normals.
  EXPECT_EQ(cube.vertexCount(), 24);
  EXPECT_EQ(cube.triangleCount(), 12);

  const Mesh& plane = BuiltinMesh(PrimitiveType::Plane);
  // A grid of 10 by 10 cells has 11 * 11 = 121 vertices and 10 * 10 * 2 = 200 triangles.
  EXPECT_EQ(plane.vertexCount(), 121);
  EXPECT_EQ(plane.triangleCount(), 200);
  for (const Vec3& n : plane.normals()) EXPECT_EQ(n, kUp);

  const Mesh& quad = BuiltinMesh(PrimitiveType::Quad);
  EXPECT_EQ(quad.vertexCount(), 4);
  EXPECT_EQ(quad.triangleCount(), 2);
  for (const Vec3& n : quad.normals()) EXPECT_EQ(n, Vec3(0, 0, -1));
  // uv (0, 0) at the bottom-left corner.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(quad.uv()[i], Vec2(quad.vertices()[i]) + Vec2(0.5f));
}

TEST(PrimitiveMesh, NamesRoundTripAndBuiltinsAreShared) {
  for (const auto& c : kCases) EXPECT_EQ(PrimitiveTypeFromName(PrimitiveTypeName(c.type)), c.type);
  EXPECT_EQ(PrimitiveTypeFromName("cube"), std::nullopt);
  // Both calls must return the same object, not just equal ones.
  EXPECT_EQ(&BuiltinMesh(PrimitiveType::Sphere), &BuiltinMesh(PrimitiveType::Sphere));
  // CreatePrimitiveMesh gives the caller a separate mesh, so clearing it leaves the shared sphere
  // intact.
  Mesh own = CreatePrimitiveMesh(PrimitiveType::Sphere);
  own.Clear();
  EXPECT_GT(BuiltinMesh(PrimitiveType::Sphere).vertexCount(), 0);
}

}  // namespace
}  // namespace engine
