/*
 * Exercises the GL resources beneath the renderer and the frames the renderer hands out. The
 * GlTest cases build shader programs, meshes and textures directly, without a world, and end by
 * asserting that TakeErrors() is empty. The RenderTest cases draw a small world through GlRenderer
 * and compare the frame with the window, a saved PNG or a new screen size; the fixture's TearDown
 * makes the GL error check for them. Frame() steps the world and then refills pixels_, so a window
 * read has to follow the Frame() call it is compared with.
 */
#include <algorithm>
#include <filesystem>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/core/log_sinks.h"
#include "engine/platform/image_codec.h"
#include "engine/render/animator.h"
#include "engine/render/gl/builtin_shaders.h"
#include "engine/render/gl/framebuffer.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/testing/temp_dir.h"
#include "gl_test_context.h"
#include "render_fixture.h"

namespace engine::gl {
namespace {

using testing::GlTest;
using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::RenderTest;

// Positions pass through as clip coordinates, so no camera is needed: x = -1 is the left edge of
// the target and x = 0 its middle.
constexpr std::string_view kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
// GLSL ES gives floats no default precision in the fragment stage, so this would not compile
// without the precision line.
constexpr std::string_view kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

TEST_F(GlTest, EveryBuiltinShaderBuilds) {
  for (const ShaderSource* source : BuiltinShaders()) {
    SCOPED_TRACE(std::string(source->name));
    std::string error;
    auto program = ShaderProgram::Build(std::string(source->name), source->vertex, source->fragment, error);
    // An assertion rather than an expectation, because the lines after it dereference the program.
    ASSERT_NE(program, nullptr) << error;
    EXPECT_EQ(program->name(), source->name);
    // The solid UI program's colour comes with its vertices alone.
    if (source == &kUiSolidShader)
      EXPECT_TRUE(program->Has("uProjection"));
    else
      EXPECT_TRUE(program->Has("uColor") || program->Has("uMainTex"));
  }
  EXPECT_EQ(TakeErrors(), "");
}

TEST_F(GlTest, ShaderErrorsNameTheShaderTheStageAndTheDriverLog) {
  struct Case {
    const char* what;
    std::string_view vertex;
    std::string_view fragment;
    std::string prefix;
  };
  // Each case breaks one thing and leaves the rest sound, so the prefix shows which step was
  // blamed. In the last one both stages compile on their own, and only linking finds that a vec3
  // output meets a vec4 input.
  const Case cases[] = {
      {"vertex syntax", "#version 300 es\nvoid main() { gl_Position = ; }\n", kFlatFragment,
       "Shader \"Broken\": the vertex stage failed to compile: "},
      {"fragment type", kFlatVertex, "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = 1; }\n",
       "Shader \"Broken\": the fragment stage failed to compile: "},
      {"empty fragment", kFlatVertex, "", "Shader \"Broken\": the fragment stage failed to compile: "},
      {"varying mismatch",
       "#version 300 es\nout vec3 vColor;\nvoid main() { vColor = vec3(1.0); gl_Position = vec4(0.0); }\n",
       "#version 300 es\nprecision mediump float;\nin vec4 vColor;\nout vec4 c;\nvoid main() { c = vColor; }\n",
       "Shader \"Broken\": the program failed to link: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(ShaderProgram::Build("Broken", c.vertex, c.fragment, error), nullptr);
    // rfind with position 0 can match only at the start, which makes this a "starts with" check.
    // The size check after it then asks for text beyond the prefix.
    EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << error;
    EXPECT_GT(error.size(), c.prefix.size()) << "the driver's log is missing";
  }
  EXPECT_EQ(TakeErrors(), "");
}

TEST_F(GlTest, MeshUploadDropsTrianglesThatReachOutsideTheVertices) {
  std::string error;
  auto program = ShaderProgram::Build("Flat", kFlatVertex, kFlatFragment, error);
  ASSERT_NE(program, nullptr) << error;
  auto fb = Framebuffer::Create(8, 8, 0, error);
  ASSERT_NE(fb, nullptr) << error;

  // Two triangles covering the left half of the target, then one that names a missing vertex.
  std::vector<Vertex> vertices(4);
  vertices[0].position = {-1.0f, -1.0f, 0.0f};
  vertices[1].position = {-1.0f, 1.0f, 0.0f};
  vertices[2].position = {0.0f, 1.0f, 0.0f};
  vertices[3].position = {0.0f, -1.0f, 0.0f};
  // Four vertices allow indices 0 to 3, so the 9 spoils only the last triangle.
  const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3, 2, 3, 9};
  GpuMesh mesh;
  // False reports that something was dropped, but the sound part is kept: 9 indices less the bad
  // triangle's 3 leaves 6.
  EXPECT_FALSE(mesh.Upload(vertices, indices));
  EXPECT_EQ(mesh.indexCount(), 6u);
  // Uploading again into the same mesh replaces its content, and this second upload is what gets
  // drawn below.
  EXPECT_TRUE(mesh.Upload(vertices, std::span(indices).first(6)));

  fb->Bind();
  glViewport(0, 0, 8, 8);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // These triangles run clockwise, which GL takes for back faces by default, so culling them would
  // leave the target blue.
  glDisable(GL_CULL_FACE);
  program->Use();
  program->Set("uColor", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  // Asking for more than there is draws what there is.
  mesh.Draw(0, 1000);
  // Starts beyond the 6 indices there are, so it must draw nothing and raise no GL error.
  mesh.Draw(600, 3);
  const auto pixels = fb->ReadBack();
  // Index 8 * 4 + 1 is column 1 of row 4, inside the red left half; column 6 of the same row lies
  // right of the middle and keeps the clear colour.
  EXPECT_EQ(pixels[8 * 4 + 1], kRed);
  EXPECT_EQ(pixels[8 * 4 + 6], kBlue);
  EXPECT_EQ(TakeErrors(), "");
}

TEST_F(GlTest, TexturesWithoutDataDrawWhiteAndSayWhyOncePerRevision) {
  LogCapture log;
  TextureCache cache;
  Texture empty;
  empty.name("Nothing");
  const GpuTexture& first = cache.Get(&empty);
  EXPECT_EQ(first.width(), 1);
  // The texture has not changed since the first Get, so this one must neither warn nor upload
  // again; both counts below stay at 1.
  cache.Get(&empty);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Renderer: texture \"Nothing\" has no data to upload"), 1u);
  EXPECT_EQ(cache.uploads(), 1u);

  Texture compressed(8, 4, TextureFormat::ETC2_RGBA8, false);
  compressed.Upload();
  // The entry has the texture's own width of 8, not the single texel the empty texture got.
  EXPECT_EQ(cache.Get(&compressed).width(), 8);
  // Compares addresses: a null texture gets the cache's shared white texture itself, not a copy.
  EXPECT_EQ(&cache.Get(nullptr), &cache.white());
  EXPECT_EQ(TakeErrors(), "");
}

// The texels of a GPU texture's first level, bottom row first, read through a frame buffer.
std::vector<Rgba8> ReadTexels(const GpuTexture& gpu, int width, int height) {
  // Width and height must be those of the texture's first level, as reads outside it are
  // undefined. Frame buffer 0 is bound on return, whatever was bound before.
  GLuint fb = 0;
  glGenFramebuffers(1, &fb);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.id(), 0);
  std::vector<Rgba8> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fb);
  return texels;
}

TEST_F(GlTest, PicturesThatCanBeMadeAgainAreDroppedAfterUploadAndMadeAgainWhenTheCacheFreedThem) {
  LogCapture log;
  TextureCache cache;
  int made = 0;
  Texture picture;
  picture.name("picture");
  // The counter tells how often the source had to run. It is captured by reference, so it is
  // declared before the picture.
  picture.ReinitializeFromSource(2, 1, TextureFormat::RGBA32, true, [&made](std::vector<Rgba8>& pixels, std::string&) {
    ++made;
    pixels = {kRed, kBlue};
    return true;
  });
  picture.Upload();
  const std::vector<Rgba8> expected{kRed, kBlue};
  EXPECT_EQ(ReadTexels(cache.Get(&picture), 2, 1), expected);
  EXPECT_FALSE(picture.holdsPixels()) << "the GPU copy is the one drawn";

  // Not drawn for a while: the cache frees its entry, and the next draw uploads
  // the picture again, made afresh, rather than white.
  for (std::uint64_t i = 0; i <= ResourceCache<Texture, GpuTexture, int>::kIdleFrames + 1; ++i) cache.EndFrame();
  // The loop ended kIdleFrames + 2 frames with no Get among them, so the entry has gone idle and
  // been freed.
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(ReadTexels(cache.Get(&picture), 2, 1), expected);
  // Once for the first upload and once after the entry was freed.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(cache.uploads(), 2u);

  // Pixels a program wrote have no other copy and stay.
  Texture written(1, 1);
  written.SetPixel(0, 0, kGreen);
  written.Upload();
  EXPECT_EQ(ReadTexels(cache.Get(&written), 1, 1), std::vector<Rgba8>{kGreen});
  EXPECT_EQ(written.GetPixel(0, 0), kGreen);
  // So do pixels nobody may read any more, for an upload after the cache freed its entry.
  Texture sealed(1, 1);
  sealed.SetPixel(0, 0, kBlue);
  sealed.Upload(true);
  // Creates the entry that the idle frames below let go. The Get after them can then only upload
  // from pixels the texture itself still holds.
  cache.Get(&sealed);
  for (std::uint64_t i = 0; i <= ResourceCache<Texture, GpuTexture, int>::kIdleFrames + 1; ++i) cache.EndFrame();
  EXPECT_EQ(ReadTexels(cache.Get(&sealed), 1, 1), std::vector<Rgba8>{kBlue});
  // A texture that had lost its pixels would have been reported with a warning, as the empty one
  // is in the test before.
  EXPECT_TRUE(log.messages().empty());
  EXPECT_EQ(TakeErrors(), "");
}

TEST_F(RenderTest, ScreenshotWritesTheLastFrameAsAPng) {
  const engine::testing::TempDir scratch{"gl-screenshot"};
  const std::filesystem::path& dir = scratch.path();
  const auto path = dir / "frame.png";
  // Clears the way for the check below that a failed save leaves no file.
  std::filesystem::remove(path);

  std::string error;
  EXPECT_FALSE(Screenshot::Save(*renderer_, path, &error));
  EXPECT_EQ(error, "no frame has been drawn yet");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(Screenshot::Capture(*renderer_).has_value());

  Camera& camera = MakeCamera();
  MakeShape(PrimitiveType::Cube, Vec3(0.0f, 0.0f, 4.0f), &MakeMaterial("Unlit", Color(0.0f, 1.0f, 0.0f, 1.0f)));
  Frame();
  ASSERT_TRUE(Screenshot::Save(*renderer_, path, &error)) << error;
  const auto image = LoadImageFile(path, &error);
  ASSERT_TRUE(image.has_value()) << error;
  EXPECT_EQ(image->width(), testing::kFrameWidth);
  EXPECT_EQ(image->height(), testing::kFrameHeight);
  // The cube sits on the camera's axis, so its centre lands in the middle of the frame, while
  // pixel (2, 2) is near the corner and misses it.
  const Vec3 centre = camera.WorldToScreen(Vec3(0.0f, 0.0f, 4.0f));
  EXPECT_EQ(image->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), kGreen);
  EXPECT_EQ(image->GetPixel(2, 2), kBlue);
  EXPECT_EQ(image->pixels().size(), pixels_.size());
  // PNG is lossless, so the comparison is exact, alpha included.
  EXPECT_TRUE(std::equal(pixels_.begin(), pixels_.end(), image->pixels().begin()));

  EXPECT_FALSE(Screenshot::Save(*renderer_, dir / "missing" / "folder" / "frame.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(RenderTest, FrameFollowsTheScreenSizeWhenTheWindowResizes) {
  MakeCamera(Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
  Frame();
  window_->Resize(64, 32);
  Frame();
  EXPECT_EQ(renderer_->frameWidth(), 64);
  EXPECT_EQ(renderer_->frameHeight(), 32);
  // Read from pixels_ directly, because Pixel() expects a frame of kFrameWidth by kFrameHeight.
  // The last element is the top right pixel, (63, 31).
  ASSERT_EQ(pixels_.size(), 64u * 32u);
  EXPECT_EQ(pixels_.back(), kRed);
  // What was copied to the window is the frame.
  EXPECT_EQ(WindowPixels().back(), kRed);
}

// The camera clears with alpha 0 while WindowPixels() sets every alpha to 255, so the two are
// equal only if the frame itself comes out opaque.
TEST_F(RenderTest, TheWindowShowsTheFramePixelForPixel) {
  // A frame with edges in it, so that a shifted or flipped copy would show.
  MakeCamera(Vec3(0.0f), Color(0.0f, 0.0f, 1.0f, 0.0f));
  MakeShape(PrimitiveType::Cube, Vec3(0.3f, 0.2f, 4.0f), &MakeMaterial("Unlit", Color(0.0f, 1.0f, 0.0f, 1.0f)));
  Frame();
  // Makes sure the cube is in view; two plain blue pictures would match even if the copy were
  // shifted.
  ASSERT_GT(CountNear(kGreen, 0), 0);
  EXPECT_TRUE(WindowPixels() == pixels_);
}

TEST_F(RenderTest, AFrameWithNothingToDrawIsBlackInTheFrameAndTheWindow) {
  Camera& camera = MakeCamera(Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
  Frame();
  // The frame starts out wholly red, so red left over from it would show up in the black counts
  // below.
  ASSERT_EQ(CountNear(kRed, 0), testing::kFrameWidth * testing::kFrameHeight);

  // With the camera gone nothing is drawn: black everywhere, and the
  // screenshot reads the same.
  camera.object().active(false);
  Frame();
  EXPECT_EQ(renderer_->frameWidth(), testing::kFrameWidth);
  EXPECT_EQ(renderer_->frameHeight(), testing::kFrameHeight);
  EXPECT_EQ(CountNear(kBlack, 0), testing::kFrameWidth * testing::kFrameHeight);
  const std::vector<Rgba8> shown = WindowPixels();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kBlack), testing::kFrameWidth * testing::kFrameHeight);
  Texture shot;
  ASSERT_TRUE(renderer_->ReadFrame(shot));
  EXPECT_EQ(shot.width(), testing::kFrameWidth);
  EXPECT_EQ(shot.GetPixel(3, 3), kBlack);

  // The empty frame must not stick: the camera's return brings the red back to both frame and
  // window.
  camera.object().active(true);
  Frame();
  EXPECT_EQ(CountNear(kRed, 0), testing::kFrameWidth * testing::kFrameHeight);
  EXPECT_TRUE(WindowPixels() == pixels_);
}

TEST_F(RenderTest, RendererIsTheWorldsBackendUntilItGoes) {
  EXPECT_EQ(w_.world().Service<GlRenderer>(), renderer_.get());
  EXPECT_EQ(RenderSystem::Of(w_.world()).backend(), renderer_.get());
  // Destroying the renderer has to withdraw it from the world, or both lookups would return a
  // dangling pointer. TearDown resets the pointer again, which does nothing when it is null.
  renderer_.reset();
  EXPECT_EQ(w_.world().Service<GlRenderer>(), nullptr);
  EXPECT_EQ(RenderSystem::Of(w_.world()).backend(), nullptr);
  // The world still runs its frames without it.
  MakeCamera();
  // Steps the world directly, since Frame() would read pixels through the renderer that is gone.
  w_.StepFrames(2);
}

}  // namespace
}  // namespace engine::gl
