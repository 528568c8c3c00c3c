/*
 * Covers three separate parts of outlining: which outlines the render system reports as active,
 * which renderers an outline covers, and the normals along which the outline hull is pushed out.
 * The first two need a headless world with objects in it, while the normals are computed directly
 * from a built-in mesh.
 */
#include "engine/render/outline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

TEST(Outline, IsSwitchedOnAndOffByEnablingIt) {
  testing::HeadlessWorld w;
  auto& outline = w.Create("Enemy").Attach<Outline>();
  EXPECT_EQ(outline.OutlineMode, Outline::Mode::OutlineAll);
  EXPECT_EQ(outline.OutlineColor, Color(1.0f));
  EXPECT_FLOAT_EQ(outline.OutlineWidth, 2.0f);
  outline.enabled(false);
  // The list follows the enabled flag at once; no frame has to be stepped in between.
  EXPECT_TRUE(RenderSystem::Of(w.world()).ActiveOutlines().empty());
  outline.enabled(true);
  EXPECT_EQ(RenderSystem::Of(w.world()).ActiveOutlines(), std::vector<Outline*>{&outline});
}

TEST(Outline, CoversTheVisibleMeshRenderersOfItsObjectAndBelow) {
  testing::HeadlessWorld w;
  auto& enemy = w.Create("Enemy");
  auto& outline = enemy.Attach<Outline>();
  auto& body = w.Create("Body", &enemy).Attach<SkinnedMeshRenderer>();
  auto& hat = w.Create("Hat", &body.object()).Attach<MeshRenderer>();
  auto& hidden = w.Create("Hidden", &enemy).Attach<MeshRenderer>();
  w.Create("Trail", &enemy).Attach<TrailRenderer>();
  w.Create("Elsewhere").Attach<MeshRenderer>();
  hidden.enabled(false);
  // Hat sits two levels below the outline, so the search goes through the whole subtree. The trail
  // is left out for its type, Hidden because it is disabled, and the last object because it is not
  // under Enemy.
  EXPECT_EQ(outline.OutlinedRenderers(), (std::vector<Renderer*>{&body, &hat}));
}

TEST(Outline, HullNormalsAreSharedWhereVerticesMeet) {
  const Mesh& cube = BuiltinMesh(PrimitiveType::Cube);
  const std::vector<Vec3> normals = OutlineNormals(cube);
  ASSERT_EQ(normals.size(), cube.vertices().size());
  for (std::size_t i = 0; i < normals.size(); ++i) {
    // Each corner belongs to three faces: the hull moves it along the diagonal.
    const Vec3 corner = cube.vertices()[i];
    // The cube is centred on the origin, so a corner's position is also its diagonal. At (0.5,
    // 0.5, 0.5) the face normals (1, 0, 0), (0, 1, 0) and (0, 0, 1) combine to (1, 1, 1),
    // normalized. Without a common direction the faces would move apart and leave gaps in the
    // hull.
    EXPECT_NEAR(glm::distance(normals[i], glm::normalize(corner)), 0.0f, 1e-5f) << "vertex " << i;
  }
  // A smooth surface keeps its normals.
  const Mesh& sphere = BuiltinMesh(PrimitiveType::Sphere);
  // Vertices that meet on a sphere already agree on their normal, so combining them changes
  // nothing beyond rounding.
  const std::vector<Vec3> smooth = OutlineNormals(sphere);
  for (std::size_t i = 0; i < smooth.size(); ++i)
    EXPECT_NEAR(glm::distance(smooth[i], sphere.normals()[i]), 0.0f, 1e-4f) << "vertex " << i;
}

}  // namespace
}  // namespace engine
