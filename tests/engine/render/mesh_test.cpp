/*
 * Checks that a mesh keeps its other arrays consistent with its vertices. Setters return false for
 * data that does not fit, and a new vertex count discards what was built for the old one, so
 * vertices have to be set first. The remaining tests cover what is derived from those arrays,
 * namely bounds and recalculated normals, along with blend shapes and the revision number that
 * rises with changes.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "engine/core/log_sinks.h"

namespace engine {
namespace {

// Gives vertices only, with no indices, normals or uv, so a test adds just what it needs. The name
// matters because the expected error messages quote it.
Mesh Triangle() {
  Mesh m;
  m.name("tri");
  m.vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  return m;
}

TEST(Mesh, PerVertexArraysMustMatchTheVertexCount) {
  LogCapture log;
  Mesh m = Triangle();
  EXPECT_FALSE(m.normals({{0, 0, 1}}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh \"tri\": 1 normals given for 3 vertices"));
  // An empty array is accepted for any vertex count: it means the mesh has no normals.
  EXPECT_TRUE(m.normals({}));
  EXPECT_FALSE(m.uv({{0, 0}, {1, 1}}));
  EXPECT_FALSE(m.colors({Color(1.0f)}));
  EXPECT_TRUE(m.uv({{0, 0}, {0, 1}, {1, 0}}));
  EXPECT_EQ(m.uv().size(), 3u);
}

TEST(Mesh, TrianglesMustBeWholeAndNameExistingVertices) {
  LogCapture log;
  Mesh m = Triangle();
  EXPECT_FALSE(m.triangles({0, 1}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh \"tri\": 2 triangle indices is not a multiple of 3"));
  // Index 3 is the first invalid one, since three vertices are numbered 0 to 2. A range check that
  // is off by one would let it through.
  EXPECT_FALSE(m.triangles({0, 1, 3}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh \"tri\": triangle index 3 is out of range for 3 vertices"));
  EXPECT_TRUE(m.triangles({0, 1, 2}));
  EXPECT_EQ(m.triangleCount(), 1);
}

TEST(Mesh, ANewVertexCountDropsWhatNoLongerFits) {
  Mesh m = Triangle();
  ASSERT_TRUE(m.triangles({0, 1, 2}));
  ASSERT_TRUE(m.uv({{0, 0}, {0, 1}, {1, 0}}));
  ASSERT_TRUE(m.AddBlendShape("up", {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
  m.vertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}});  // same count: everything stays
  EXPECT_EQ(m.triangleCount(), 1);
  EXPECT_EQ(m.blendShapeCount(), 1);
  // With two vertices left, index 2 would point past the end and three uvs or blend shape offsets
  // would no longer match. The data is dropped whole, not trimmed.
  m.vertices({{0, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(m.triangleCount(), 0);
  EXPECT_TRUE(m.uv().empty());
  EXPECT_EQ(m.blendShapeCount(), 0);
}

TEST(Mesh, BoundsFollowTheVertices) {
  Mesh m;
  EXPECT_EQ(m.bounds(), Bounds{});
  m.vertices({{-1, 0, 2}, {3, -4, 2}, {0, 1, 5}});
  EXPECT_EQ(m.bounds().min(), Vec3(-1, -4, 2));
  EXPECT_EQ(m.bounds().max(), Vec3(3, 1, 5));
  // The centre is the midpoint of the extremes on each axis: (-1 + 3) / 2 = 1, (-4 + 1) / 2 = -1.5
  // and (2 + 5) / 2 = 3.5.
  EXPECT_EQ(m.bounds().center, Vec3(1, -1.5f, 3.5f));
  // A point exactly on the maximum corner counts as inside.
  EXPECT_TRUE(m.bounds().Contains({3, 1, 5}));
  EXPECT_FALSE(m.bounds().Contains({3.01f, 1, 5}));
}

TEST(Mesh, RecalculatedNormalsPointOutOfTheFrontFaces) {
  Mesh m = Triangle();  // clockwise seen from -z: faces -z
  ASSERT_TRUE(m.triangles({0, 1, 2}));
  m.RecalculateNormals();
  // The edges from vertex 0 are (0, 1, 0) and (1, 0, 0), and their cross product in that order is
  // (0, 0, -1).
  for (const Vec3& n : m.normals()) EXPECT_EQ(n, Vec3(0, 0, -1));

  Mesh loose;
  loose.vertices({{0, 0, 0}});
  loose.RecalculateNormals();
  // No face contributes a normal here, and normalizing a zero sum would give no usable direction,
  // so the vertex gets kUp.
  EXPECT_EQ(loose.normals().front(), kUp) << "a vertex no triangle uses";
}

TEST(Mesh, BlendShapesAreNamedOffsetsOnePerVertex) {
  LogCapture log;
  Mesh m = Triangle();
  EXPECT_TRUE(m.AddBlendShape("fat", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
  EXPECT_TRUE(m.AddBlendShape("thin", {{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}));
  EXPECT_FALSE(m.AddBlendShape("fat", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh \"tri\": blend shape \"fat\" already exists"));
  EXPECT_FALSE(m.AddBlendShape("short", {{1, 0, 0}}));
  EXPECT_FALSE(m.AddBlendShape("", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
  EXPECT_FALSE(m.AddBlendShape("normals", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {{0, 0, 1}}));

  // The four refused shapes left nothing behind, and indices follow the order of adding: "fat" is
  // 0 and "thin" is 1.
  EXPECT_EQ(m.blendShapeCount(), 2);
  EXPECT_EQ(m.GetBlendShapeName(1), "thin");
  // An index out of range gives an empty name, which no real shape can have because adding one
  // with an empty name is refused.
  EXPECT_EQ(m.GetBlendShapeName(2), "");
  EXPECT_EQ(m.GetBlendShapeIndex("thin"), 1);
  EXPECT_EQ(m.GetBlendShapeIndex("none"), -1);
  EXPECT_EQ(m.GetBlendShape(-1), nullptr);
  EXPECT_EQ(m.GetBlendShape(0)->deltaVertices[2], Vec3(1, 0, 0));
}

TEST(Mesh, EveryChangeRaisesTheRevision) {
  Mesh m = Triangle();
  auto last = m.revision();
  // Moves its baseline on each call, so a check covers only the change made since the previous
  // one. Call it once after each change.
  auto changed = [&] {
    const bool moved = m.revision() > last;
    last = m.revision();
    return moved;
  };
  m.normals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  EXPECT_TRUE(changed());
  m.triangles({0, 1, 2});
  EXPECT_TRUE(changed());
  m.AddBlendShape("a", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_TRUE(changed());
  m.RecalculateNormals();
  EXPECT_TRUE(changed());
  m.Clear();
  EXPECT_TRUE(changed());
  EXPECT_EQ(m.vertexCount(), 0);
}

}  // namespace
}  // namespace engine
