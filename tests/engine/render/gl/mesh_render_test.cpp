#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

namespace engine::gl {
namespace {

using testing::kBlue;
using testing::kFrameHeight;
using testing::kFrameWidth;
using testing::kGreen;
using testing::kRed;
using testing::RenderTest;

// A window whose swap never waits must not let frames pile up in the
// rasteriser: by the end of a frame, the frame two before it is drawn.
TEST_F(RenderTest, FramesWaitUntilTheFrameTwoBeforeIsDrawn) {
  MakeCamera();
  MakeShape(PrimitiveType::Cube, Vec3(0.0f, 0.0f, 4.0f), &MakeMaterial("Lit", Color(0.6f, 0.2f, 0.9f, 1.0f)));
  renderer_->readableFrames(false);  // nothing read back, nothing swapped: nothing else waits
  w_.StepFrames(1);
  GLsync afterTheFirstFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  const auto drawn = [&] {
    GLint status = GL_UNSIGNALED;
    glGetSynciv(afterTheFirstFrame, GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
  };
  w_.StepFrames(3);
  EXPECT_TRUE(drawn());
  glDeleteSync(afterTheFirstFrame);
}

TEST_F(RenderTest, BeforeAnyFrameThereIsNothingToRead) {
  EXPECT_TRUE(renderer_->ReadFrame().empty());
  EXPECT_EQ(renderer_->frameWidth(), 0);
  Texture texture;
  EXPECT_FALSE(renderer_->ReadFrame(texture));
}

TEST_F(RenderTest, CameraClearsToItsColourAndTheFrameIsScreenSized) {
  MakeCamera(Vec3(0.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
  Frame();
  EXPECT_EQ(renderer_->frameWidth(), kFrameWidth);
  EXPECT_EQ(renderer_->frameHeight(), kFrameHeight);
  EXPECT_EQ(Pixel(0, 0), kGreen);
  EXPECT_EQ(Pixel(kFrameWidth - 1, kFrameHeight - 1), kGreen);
  EXPECT_EQ(renderer_->lastFrameStats().cameras, 1);
}

TEST_F(RenderTest, MeshShowsItsMaterialColourAtItsProjectedCentre) {
  struct Case {
    const char* shader;
    PrimitiveType shape;
    Vec3 position;
  };
  const Case cases[] = {
      {"Lit", PrimitiveType::Cube, {0.0f, 0.0f, 5.0f}},
      {"Lit", PrimitiveType::Sphere, {1.5f, -0.5f, 6.0f}},
      {"Unlit", PrimitiveType::Quad, {-1.0f, 0.8f, 4.0f}},
      {"Unlit", PrimitiveType::Capsule, {0.5f, 0.0f, 8.0f}},
  };
  Camera& camera = MakeCamera();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shader) + " " + std::string(PrimitiveTypeName(c.shape)));
    MeshRenderer& shape = MakeShape(c.shape, c.position, &MakeMaterial(c.shader, Color(1.0f, 0.0f, 0.0f, 1.0f)));
    // Along the line of sight, so the surface seen at the centre faces the light.
    renderer_->lighting.direction = glm::normalize(c.position);
    Frame();
    const Vec3 centre = camera.WorldToScreen(c.position);
    EXPECT_COLOR_NEAR(PixelAt(centre), kRed, 3);
    // Well outside the shape the clear colour shows.
    EXPECT_EQ(PixelAt(centre + Vec3(40.0f, 0.0f, 0.0f)), kBlue);
    EXPECT_EQ(renderer_->lastFrameStats().meshes, 1);
    w_.world().DestroyNow(shape.object());
  }
}

TEST_F(RenderTest, LitShadingFollowsTheLightAndTheAmbient) {
  MakeCamera(Vec3(0.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
  Material& material = MakeMaterial("Lit", Color(1.0f, 1.0f, 1.0f, 1.0f));
  MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 3.0f), &material, Vec3(4.0f));
  const Vec3 centre(kFrameWidth / 2.0f, kFrameHeight / 2.0f, 0.0f);

  // The quad faces -z: light travelling along +z strikes it head on, one
  // along the quad's plane leaves only the ambient, one from behind none.
  struct Case {
    const char* what;
    Vec3 direction;
    Color ambient;
    Rgba8 expected;
  };
  const Case cases[] = {
      {"head on", {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {255, 255, 255, 255}},
      {"at 60 degrees", {std::sin(glm::radians(60.0f)), 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}, {128, 128, 128, 255}},
      {"grazing, ambient only", {1.0f, 0.0f, 0.0f}, {0.2f, 0.4f, 0.6f, 1.0f}, {51, 102, 153, 255}},
      {"from behind", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer_->lighting.direction = c.direction;
    renderer_->lighting.ambient = c.ambient;
    Frame();
    EXPECT_COLOR_NEAR(PixelAt(centre), c.expected, 3);
  }

  // Emission adds its colour whatever the light, once its keyword is on.
  material.SetColor("_EmissionColor", Color(0.0f, 0.5f, 0.0f, 1.0f));
  Frame();
  EXPECT_EQ(PixelAt(centre), (Rgba8{0, 0, 0, 255}));
  material.EnableKeyword("_EMISSION");
  Frame();
  EXPECT_COLOR_NEAR(PixelAt(centre), (Rgba8{0, 128, 0, 255}), 2);
}

// A cube's faces are flat: each shows the light its one normal takes, corner
// to corner. A mesh whose corners lean apart is smooth: lit per pixel, its
// middle faces the light though no corner does.
TEST_F(RenderTest, FlatFacesShowOneLitColourEachAndSmoothMeshesAreLitPerPixel) {
  Camera& camera = MakeCamera(Vec3(0.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
  renderer_->lighting.direction = glm::normalize(Vec3(0.4f, -0.5f, 0.8f));
  renderer_->lighting.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  renderer_->lighting.ambient = Color(0.1f, 0.1f, 0.1f, 1.0f);
  const Vec3 cubeAt(-1.1f, 0.0f, 5.0f);
  const Quat turn =
      glm::angleAxis(glm::radians(40.0f), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(50.0f), Vec3(1, 0, 0));
  MeshRenderer& cube = MakeShape(PrimitiveType::Cube, cubeAt, &MakeMaterial("Lit", Color(1, 1, 1, 1)), Vec3(1.4f));
  cube.node().rotation(turn);

  Mesh bulge = CreatePrimitiveMesh(PrimitiveType::Quad);
  std::vector<Vec3> leaning;
  for (const Vec3& p : bulge.vertices())
    leaning.push_back(glm::normalize(Vec3(p.x > 0 ? 0.8f : -0.8f, p.y > 0 ? 0.8f : -0.8f, -1.0f)));
  ASSERT_TRUE(bulge.normals(leaning));
  SceneObject& bulgeObject = w_.Create("Bulge");
  bulgeObject.node().position(Vec3(1.1f, 0.0f, 5.0f));
  bulgeObject.node().localScale(Vec3(1.6f));
  auto& bulgeRenderer = bulgeObject.Attach<MeshRenderer>();
  bulgeRenderer.mesh = &bulge;
  bulgeRenderer.material(&MakeMaterial("Lit", Color(1, 1, 1, 1)));
  Frame();

  const Vec3 toLight = -renderer_->lighting.direction;
  auto lit = [&](Vec3 normal) {
    const float level = std::max(glm::dot(normal, toLight), 0.0f) + 0.1f;
    const auto byte = static_cast<std::uint8_t>(std::lround(std::min(level, 1.0f) * 255.0f));
    return Rgba8{byte, byte, byte, 255};
  };
  int facesSeen = 0;
  for (const Vec3 local :
       {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
    const Vec3 normal = turn * local;
    const Vec3 centre = cubeAt + normal * 0.7f;
    if (glm::dot(normal, centre) >= -0.2f * glm::length(centre)) continue;  // turned away, or nearly edge on
    ++facesSeen;
    // The face's middle and a point near one of its corners.
    const Vec3 across = turn * (Vec3(1.0f) - glm::abs(local)) * 0.55f;
    for (const Vec3 at : {centre, centre + across})
      EXPECT_COLOR_NEAR(PixelAt(camera.WorldToScreen(at)), lit(normal), 2);
  }
  EXPECT_EQ(facesSeen, 3);

  // Lit per vertex, the middle would be the mean of the corners' light (about 158 here); the
  // pixel read lies up to a pixel off the middle, where the light is a few steps away.
  EXPECT_COLOR_NEAR(PixelAt(camera.WorldToScreen(Vec3(1.1f, 0.0f, 5.0f))), lit(Vec3(0.0f, 0.0f, -1.0f)), 8);
}

TEST_F(RenderTest, MaterialTextureScaleAndOffsetPickThePartShown) {
  // Left half red, right half green; sampled without mipmaps.
  Texture texture(8, 1, TextureFormat::RGBA32, false);
  for (int x = 0; x < 8; ++x) texture.SetPixel(x, 0, x < 4 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255});
  texture.Upload();
  Material& material = MakeMaterial("Unlit", Color(1.0f));
  material.mainTexture(&texture);
  Camera& camera = MakeCamera();
  MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 2.0f), &material, Vec3(2.0f));
  // At u = 0.2 and u = 0.8 of the quad.
  const Vec3 left = camera.WorldToScreen(Vec3(-0.6f, 0.0f, 2.0f));
  const Vec3 right = camera.WorldToScreen(Vec3(0.6f, 0.0f, 2.0f));

  struct Case {
    const char* what;
    Vec2 scale;
    Vec2 offset;
    Rgba8 left;
    Rgba8 right;
  };
  const Case cases[] = {
      {"whole texture", {1.0f, 1.0f}, {0.0f, 0.0f}, kRed, kGreen},
      {"right half stretched", {0.5f, 1.0f}, {0.5f, 0.0f}, kGreen, kGreen},
      {"left half stretched", {0.5f, 1.0f}, {0.0f, 0.0f}, kRed, kRed},
      {"shifted by half, repeating", {1.0f, 1.0f}, {0.5f, 0.0f}, kGreen, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    material.mainTextureScale(c.scale);
    material.mainTextureOffset(c.offset);
    Frame();
    EXPECT_COLOR_NEAR(PixelAt(left), c.left, 8);
    EXPECT_COLOR_NEAR(PixelAt(right), c.right, 8);
  }
}

TEST_F(RenderTest, AMipmappedTextureDrawnSmallShowsItsAverage) {
  // A red and green checkerboard: any level below the first is an even mix,
  // and a chain with a level missing would sample black.
  Texture texture(16, 16, TextureFormat::RGBA32, true);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) texture.SetPixel(x, y, (x + y) % 2 == 0 ? kRed : kGreen);
  texture.Upload();
  Material& material = MakeMaterial("Unlit", Color(1.0f));
  material.mainTexture(&texture);
  Camera& camera = MakeCamera();
  MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 2.0f), &material, Vec3(0.05f));
  Frame();
  EXPECT_COLOR_NEAR(PixelAt(camera.WorldToScreen(Vec3(0.0f, 0.0f, 2.0f))), (Rgba8{128, 128, 0, 255}), 8);
}

TEST_F(RenderTest, TextureAndMeshChangesShowOnlyOnceApplied) {
  Texture texture(1, 1, TextureFormat::RGBA32, false);
  texture.SetPixel(0, 0, Rgba8{255, 0, 0, 255});
  texture.Upload();
  Material& material = MakeMaterial("Unlit", Color(1.0f));
  material.mainTexture(&texture);
  Camera& camera = MakeCamera();
  Mesh mesh = CreatePrimitiveMesh(PrimitiveType::Quad);
  MeshRenderer& shape = MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 2.0f), &material);
  shape.mesh = &mesh;
  const Vec3 centre = camera.WorldToScreen(Vec3(0.0f, 0.0f, 2.0f));
  Frame();
  EXPECT_EQ(PixelAt(centre), kRed);

  // Pixels written but not applied are not uploaded.
  texture.SetPixel(0, 0, Rgba8{0, 255, 0, 255});
  Frame();
  EXPECT_EQ(PixelAt(centre), kRed);
  texture.Upload();
  Frame();
  EXPECT_EQ(PixelAt(centre), kGreen);

  // A mesh moved by its own vertices is uploaded again.
  std::vector<Vec3> moved = mesh.vertices();
  for (Vec3& v : moved) v.x += 1.0f;
  mesh.vertices(moved);
  Frame();
  EXPECT_EQ(PixelAt(centre), kBlue);
  EXPECT_EQ(PixelAt(camera.WorldToScreen(Vec3(1.0f, 0.0f, 2.0f))), kGreen);
}

TEST_F(RenderTest, ANewTextureAtAFreedTexturesAddressIsUploadedAfresh) {
  // The same storage, the same size, name and revision: only the pixels differ.
  std::optional<Texture> slot;
  const auto make = [&slot](Rgba8 colour) {
    slot.emplace(1, 1, TextureFormat::RGBA32, false);
    slot->SetPixel(0, 0, colour);
    slot->Upload();
  };
  make(Rgba8{255, 0, 0, 255});
  Material& material = MakeMaterial("Unlit", Color(1.0f));
  material.mainTexture(&*slot);
  Camera& camera = MakeCamera();
  MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 2.0f), &material);
  const Vec3 centre = camera.WorldToScreen(Vec3(0.0f, 0.0f, 2.0f));
  Frame();
  EXPECT_EQ(PixelAt(centre), kRed);
  slot.reset();
  make(Rgba8{0, 255, 0, 255});
  Frame();
  EXPECT_EQ(PixelAt(centre), kGreen);
}

TEST_F(RenderTest, CamerasDrawInDepthOrderIntoTheirRectangles) {
  // Made first but deepest, so drawn last, over the left half only.
  Camera& top = MakeCamera(Vec3(0.0f), Color(0.0f, 1.0f, 0.0f, 1.0f), "Top");
  top.depth = 1.0f;
  top.rect = Rect{0.0f, 0.0f, 0.5f, 1.0f};
  MakeCamera(Vec3(0.0f), Color(0.0f, 0.0f, 1.0f, 1.0f), "Bottom");
  Camera& off = MakeCamera(Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f), "Off");
  off.depth = 2.0f;
  off.enabled(false);
  Frame();
  EXPECT_EQ(Pixel(10, 60), kGreen);
  EXPECT_EQ(Pixel(79, 60), kGreen);
  EXPECT_EQ(Pixel(80, 60), kBlue);
  EXPECT_EQ(Pixel(150, 60), kBlue);
  EXPECT_EQ(renderer_->lastFrameStats().cameras, 2);
}

TEST_F(RenderTest, CameraWithARenderTargetDrawsIntoItAndNotOnTheScreen) {
  MakeCamera(Vec3(0.0f), Color(0.0f, 0.0f, 1.0f, 1.0f), "Screen");
  Camera& offscreen = MakeCamera(Vec3(0.0f, 50.0f, 0.0f), Color(0.0f, 1.0f, 0.0f, 1.0f), "Target");
  offscreen.depth = 1.0f;
  auto target = std::make_shared<RenderTarget>(32, 24);
  offscreen.targetTexture(target);
  MakeShape(PrimitiveType::Cube, Vec3(0.0f, 50.0f, 3.0f), &MakeMaterial("Unlit", Color(1.0f, 0.0f, 0.0f, 1.0f)));
  Frame();
  EXPECT_EQ(Pixel(80, 60), kBlue);
  EXPECT_EQ(target->GetPixel(16, 12), kRed);
  EXPECT_EQ(target->GetPixel(0, 0), kGreen);
  EXPECT_EQ(target->GetPixel(31, 23), kGreen);

  // Resized: drawn again at the new size.
  auto bigger = std::make_shared<RenderTarget>(64, 48);
  offscreen.targetTexture(bigger);
  Frame();
  EXPECT_EQ(bigger->GetPixel(32, 24), kRed);
  EXPECT_EQ(bigger->GetPixel(63, 47), kGreen);
}

TEST_F(RenderTest, UnusableTargetIsReportedOnceAndTheOtherCamerasStillDraw) {
  MakeCamera(Vec3(0.0f), Color(0.0f, 1.0f, 0.0f, 1.0f), "Screen");
  Camera& broken = MakeCamera(Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f), "Broken");
  broken.depth = 1.0f;
  broken.targetTexture(std::make_shared<RenderTarget>(0, 16));
  Frame(3);
  EXPECT_EQ(Pixel(80, 60), kGreen);
  EXPECT_EQ(
      w_.log().Count(LogLevel::Error,
                     "Renderer: cannot render into the camera's target: a framebuffer of 0x16 pixels cannot be made"),
      1u);
}

TEST_F(RenderTest, OneCameraRenderedOnDemandIntoATargetReadsBack) {
  // The way a tool takes a picture of one camera outside the frame.
  Camera& camera = MakeCamera(Vec3(0.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
  MakeShape(PrimitiveType::Sphere, Vec3(0.0f, 0.0f, 2.0f), &MakeMaterial("Lit", Color(0.0f, 0.0f, 1.0f, 1.0f)));
  auto target = std::make_shared<RenderTarget>(16, 16);
  camera.targetTexture(target);
  renderer_->Render(camera);
  EXPECT_COLOR_NEAR(target->GetPixel(8, 8), kBlue, 3);
  EXPECT_EQ(target->GetPixel(0, 0), kGreen);
  camera.targetTexture(nullptr);
  // Nothing was drawn to the screen's frame by it.
  EXPECT_TRUE(renderer_->ReadFrame().empty());

  // A draw list handed in outside the frame draws just its cameras too.
  camera.targetTexture(target);
  camera.clearColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  renderer_->Draw(DrawList{{&camera}, {}, {}});
  EXPECT_EQ(target->GetPixel(8, 8), kRed);
}

TEST_F(RenderTest, MirroredFlattenedAndBlendShapedMeshesKeepTheirFrontFaces) {
  Camera& camera = MakeCamera();
  // Flattened to nothing along z: its front face still faces, and is lit by, the light.
  MakeShape(PrimitiveType::Cube, Vec3(0.0f, 1.2f, 3.0f), &MakeMaterial("Lit", Color(1.0f, 1.0f, 0.0f, 1.0f)),
            Vec3(0.6f, 0.6f, 0.0f));
  // Mirrored on x: the winding flips, and culling must follow.
  MakeShape(PrimitiveType::Quad, Vec3(-1.0f, 0.0f, 3.0f), &MakeMaterial("Unlit", Color(1.0f, 0.0f, 0.0f, 1.0f)),
            Vec3(-1.0f, 1.0f, 1.0f));

  Mesh mesh = CreatePrimitiveMesh(PrimitiveType::Quad);
  std::vector<Vec3> up(static_cast<std::size_t>(mesh.vertexCount()), Vec3(0.0f, 1.0f, 0.0f));
  ASSERT_TRUE(mesh.AddBlendShape("Up", up));
  SceneObject& object = w_.Create("Skinned");
  object.node().position(Vec3(1.0f, 0.0f, 3.0f));
  auto& skinned = object.Attach<SkinnedMeshRenderer>();
  skinned.mesh(&mesh);
  skinned.material(&MakeMaterial("Unlit", Color(0.0f, 1.0f, 0.0f, 1.0f)));
  const Vec3 rest = camera.WorldToScreen(Vec3(1.0f, 0.0f, 3.0f));
  const Vec3 raised = camera.WorldToScreen(Vec3(1.0f, 1.0f, 3.0f));
  Frame();
  EXPECT_COLOR_NEAR(PixelAt(camera.WorldToScreen(Vec3(0.0f, 1.2f, 3.0f))), (Rgba8{255, 255, 0, 255}), 3);
  EXPECT_EQ(PixelAt(camera.WorldToScreen(Vec3(-1.0f, 0.0f, 3.0f))), kRed);
  EXPECT_EQ(PixelAt(rest), kGreen);
  EXPECT_EQ(PixelAt(raised), kBlue);

  skinned.SetBlendShapeWeight(0, 100.0f);
  Frame();
  EXPECT_EQ(PixelAt(rest), kBlue);
  EXPECT_EQ(PixelAt(raised), kGreen);
  skinned.SetBlendShapeWeight(0, 0.0f);
  Frame();
  EXPECT_EQ(PixelAt(rest), kGreen);
}

TEST_F(RenderTest, TranslucentMaterialsBlendOverWhatIsBehind) {
  MakeCamera(Vec3(0.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
  MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 4.0f), &MakeMaterial("Unlit", Color(0.0f, 0.0f, 1.0f, 1.0f)),
            Vec3(10.0f));
  MakeShape(PrimitiveType::Quad, Vec3(0.0f, 0.0f, 2.0f), &MakeMaterial("Unlit", Color(1.0f, 0.0f, 0.0f, 0.5f)));
  Frame();
  EXPECT_COLOR_NEAR(Pixel(80, 60), (Rgba8{128, 0, 127, 255}), 3);
}

}  // namespace
}  // namespace engine::gl
