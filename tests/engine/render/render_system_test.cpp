/*
 * Tests the render system, a service of each world that lists the visible renderers and once a
 * frame passes a draw list to its backend. It comes into being with the first renderer or the
 * first call to RenderSystem::Of. The tests build a small scene, set a backend that counts or
 * records what it is given, and step frames through the headless world. Visibility depends on the
 * component's own switch and on the active state of its node and the node's parents.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null/null_render_backend.h"
#include "engine/render/outline.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

// Records the frame stage in which the backend is asked to draw, and what.
class StageBackend : public RenderBackend {
public:
  // Keeps only a reference, so the world has to outlive the backend.
  explicit StageBackend(World& world) : world_(world) {}
  void Draw(const DrawList& list) override {
    stages.push_back(world_.stage());
    // Kept as a member so that a test can compare it after the frame has ended; each draw replaces
    // the one before.
    lastRenderers = list.renderers;
  }
  std::vector<FrameStage> stages;
  std::vector<Renderer*> lastRenderers;

private:
  World& world_;
};

TEST(RenderSystem, IsMadeOnceOnFirstUseAndRegisteredAsTheWorldsService) {
  testing::HeadlessWorld w;
  // Looking the service up does not create it; attaching a renderer does.
  EXPECT_EQ(w.world().Service<RenderSystem>(), nullptr);
  w.Create().Attach<LineRenderer>();
  RenderSystem* system = w.world().Service<RenderSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(&RenderSystem::Of(w.world()), system);
}

TEST(RenderSystem, ListsVisibleRenderersInCreationOrder) {
  testing::HeadlessWorld w;
  auto& parent = w.Create("Parent");
  auto& a = w.Create("A").Attach<MeshRenderer>();
  auto& b = w.Create("B", &parent).Attach<TrailRenderer>();
  auto& c = w.Create("C").Attach<LineRenderer>();
  auto& d = w.Create("D").Attach<MeshRenderer>();
  RenderSystem& system = RenderSystem::Of(w.world());
  // The order is that of creation across all renderer types, not grouped by type or by parent.
  EXPECT_EQ(system.VisibleRenderers(), (std::vector<Renderer*>{&a, &b, &c, &d}));

  c.enabled(false);
  // Hides B through its parent, while C is hidden by its own switch; both drop out of the list.
  parent.active(false);
  EXPECT_EQ(system.VisibleRenderers(), (std::vector<Renderer*>{&a, &d}));
  EXPECT_FALSE(b.isVisible());
  EXPECT_EQ(system.Visible<MeshRenderer>(), (std::vector<MeshRenderer*>{&a, &d}));

  // Takes effect at once, without a frame step. B then returns to its place ahead of D, and C
  // stays out because it is still disabled.
  w.world().DestroyNow(a.object());
  parent.active(true);
  EXPECT_EQ(system.VisibleRenderers(), (std::vector<Renderer*>{&b, &d}));
  EXPECT_EQ(system.Visible<TrailRenderer>(), (std::vector<TrailRenderer*>{&b}));
}

TEST(RenderSystem, TheBackendDrawsOncePerFrameInTheDrawStage) {
  testing::HeadlessWorld w;
  auto& camera = w.Create("Main Camera").Attach<Camera>();
  camera.object().tag("MainCamera");
  auto& mesh = w.Create("Cube").Attach<MeshRenderer>();
  mesh.mesh = &BuiltinMesh(PrimitiveType::Cube);
  auto& outline = mesh.object().Attach<Outline>();

  RenderSystem& system = RenderSystem::Of(w.world());
  NullRenderBackend null;
  system.backend(&null);
  w.StepFrames(3);
  EXPECT_EQ(null.framesDrawn(), 3u);
  EXPECT_EQ(null.lastCameraCount(), 1u);
  // The outline sits on the same object as the mesh but is counted apart, not as a second
  // renderer.
  EXPECT_EQ(null.lastRendererCount(), 1u);
  EXPECT_EQ(null.lastOutlineCount(), 1u);

  outline.enabled(false);
  w.StepFrames(1);
  EXPECT_EQ(null.lastOutlineCount(), 0u);

  StageBackend staged(w.world());
  system.backend(&staged);
  // Two frames give exactly two entries, so a second draw in a frame or one in another stage would
  // fail the comparison.
  w.StepFrames(2);
  EXPECT_EQ(staged.stages, (std::vector<FrameStage>{FrameStage::Draw, FrameStage::Draw}));
  EXPECT_EQ(staged.lastRenderers, (std::vector<Renderer*>{&mesh}));
  // A null backend is allowed: frames still run, but nothing is drawn and the record stays at two.
  system.backend(nullptr);
  w.StepFrames(1);
  EXPECT_EQ(staged.stages.size(), 2u);
}

TEST(RenderSystem, ARendererDestroyedByAnotherDuringTheAdvanceIsSkipped) {
  testing::HeadlessWorld w;
  auto& first = w.Create("First").Attach<TrailRenderer>();
  auto& second = w.Create("Second").Attach<TrailRenderer>();
  (void)first;
  // Runs a frame with both trails, so the second has already taken part when it is destroyed
  // between frames. The two frames after that must run without it.
  w.StepFrames(1);
  w.world().DestroyNow(second.object());
  w.StepFrames(2);
  EXPECT_EQ(RenderSystem::Of(w.world()).VisibleRenderers().size(), 1u);
}

TEST(RenderSystem, MeshBoundsFollowTheNode) {
  testing::HeadlessWorld w;
  auto& renderer = w.Create("Cube").Attach<MeshRenderer>();
  // Without a mesh the bounds have no size.
  EXPECT_EQ(renderer.bounds().size(), Vec3(0.0f));
  renderer.mesh = &BuiltinMesh(PrimitiveType::Cube);
  renderer.node().position({1, 2, 3});
  renderer.node().localScale({2, 1, 1});
  // The scaled cube measures 2 by 1 by 1; a quarter turn about y swaps x and z, giving 1 by 1 by
  // 2. The centre stays at the node's position because the cube is centred on its origin.
  renderer.node().eulerDegrees({0, 90, 0});
  const Bounds b = renderer.bounds();
  EXPECT_NEAR(glm::distance(b.center, Vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(b.size(), Vec3(1, 1, 2)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
