/*
 * Tests blend shapes, sets of vertex offsets that the skinned renderer adds to a mesh in
 * proportion to a weight. The fixture builds a small mesh with two shapes and gives it to a
 * renderer; the tests set weights in percent and read the outcome through the weight getter,
 * BakeMesh or the pose revision. The weights belong to the renderer, so the mesh itself never
 * changes.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/testing/headless_world.h"

namespace engine {
namespace {

// A triangle with two shapes: "Fat" pushes every vertex 1 along x and tips
// the normals towards +x; "Tall" lifts the top vertex by 2.
Mesh Body() {
  Mesh m;
  m.name("Body");
  m.vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m.normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  m.uv({{0, 0}, {0, 1}, {1, 0}});
  m.triangles({0, 1, 2});
  // The second list holds changes to the normals, not new normals: at full weight (0, 0, -1) + (1,
  // 0, 1) gives (1, 0, 0).
  m.AddBlendShape("Fat", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
  m.AddBlendShape("Tall", {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}});
  return m;
}

class SkinnedMeshTest : public ::testing::Test {
protected:
  // The members are initialised in declaration order, world, mesh, then component, so both exist
  // before the body hands over the mesh's address.
  SkinnedMeshTest() : mesh(Body()), skin(w.Create("Cat").Attach<SkinnedMeshRenderer>()) { skin.mesh(&mesh); }

  testing::HeadlessWorld w;
  Mesh mesh;
  SkinnedMeshRenderer& skin;
};

TEST_F(SkinnedMeshTest, WeightsArePercentagesKeptPerShape) {
  EXPECT_EQ(skin.blendShapeCount(), 2);
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(1), 0.0f);
  skin.SetBlendShapeWeight(1, 50.0f);
  skin.SetBlendShapeWeight(0, -25.0f);  // kept: weights outside 0..100 extrapolate
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(1), 50.0f);
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(0), -25.0f);

  // The valid indices are 0 and 1. A bad write is logged and stores nothing, and reading a bad
  // index on either side gives 0.
  skin.SetBlendShapeWeight(2, 10.0f);
  EXPECT_TRUE(w.log().Contains(
      LogLevel::Error, "SkinnedMeshRenderer.SetBlendShapeWeight: blend shape index 2 is out of range for 2 shapes"));
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(2), 0.0f);
  EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(-1), 0.0f);
}

TEST_F(SkinnedMeshTest, BakeMeshAddsEveryWeightedShape) {
  skin.SetBlendShapeWeight(0, 50.0f);
  skin.SetBlendShapeWeight(1, 100.0f);
  Mesh baked;
  // Old content shows that the bake replaces the target: the result has 3 vertices, not 4.
  baked.vertices({{9, 9, 9}});
  skin.BakeMesh(baked);
  ASSERT_EQ(baked.vertexCount(), 3);
  EXPECT_EQ(baked.vertices()[0], Vec3(0.5f, 0, 0));
  // Both shapes add up: (0, 1, 0) + 0.5 * (1, 0, 0) + 1 * (0, 2, 0) = (0.5, 3, 0).
  EXPECT_EQ(baked.vertices()[1], Vec3(0.5f, 3, 0));
  EXPECT_EQ(baked.vertices()[2], Vec3(1.5f, 0, 0));
  // (0, 0, -1) + 0.5 * (1, 0, 1), renormalised.
  EXPECT_NEAR(glm::distance(baked.normals()[0], glm::normalize(Vec3(0.5f, 0, -0.5f))), 0.0f, 1e-6f);
  EXPECT_EQ(baked.triangles(), mesh.triangles());
  EXPECT_EQ(baked.uv(), mesh.uv());
  // The shapes are already worked into the vertices, so the baked mesh carries none.
  EXPECT_EQ(baked.blendShapeCount(), 0);
  // The bounds fit the moved vertices: x comes from vertex 2 and y from vertex 1.
  EXPECT_EQ(baked.bounds().max(), Vec3(1.5f, 3, 0));
  // The shared mesh itself is untouched.
  EXPECT_EQ(mesh.vertices()[1], Vec3(0, 1, 0));
}

TEST_F(SkinnedMeshTest, WithoutWeightsTheBakeIsTheMeshAndWithoutAMeshItIsEmpty) {
  Mesh baked;
  skin.BakeMesh(baked);
  EXPECT_EQ(baked.vertices(), mesh.vertices());
  EXPECT_EQ(baked.normals(), mesh.normals());

  skin.mesh(nullptr);
  EXPECT_EQ(skin.blendShapeCount(), 0);
  // The target still holds the previous bake, so an empty result means it was cleared.
  skin.BakeMesh(baked);
  EXPECT_EQ(baked.vertexCount(), 0);
}

TEST_F(SkinnedMeshTest, EveryWeightChangeRaisesThePoseRevision) {
  const auto before = skin.poseRevision();
  skin.SetBlendShapeWeight(0, 10.0f);
  EXPECT_GT(skin.poseRevision(), before);
  const auto after = skin.poseRevision();
  // Index 5 does not exist, so the weight is refused and the revision must stay the same.
  skin.SetBlendShapeWeight(5, 10.0f);
  EXPECT_EQ(skin.poseRevision(), after) << "a refused change is no change";
}

}  // namespace
}  // namespace engine
