// The cost of one windowed frame, against the least a frame can cost.
//
// BM_FillFloorFrame is the floor: one full-screen flat-colour fill straight
// into a window with the game's depth and stencil (cleared, as the game clears
// them), and the swap. The game's frames go straight into the window too, so
// nothing less can show a frame of it. BM_FloorFrame, the older floor, fills a
// frame buffer of the window's size and copies it to a window without depth:
// the copy is one the game no longer makes. BM_WindowedLevelFrame is one frame of the second level in play (the first
// opens on its tutorial page), as the game draws it: the world's step (update
// and draw) and the swap.
//
// Both run on the software rasteriser with one thread unless the environment
// says otherwise (SDL_VIDEODRIVER=offscreen, LP_NUM_THREADS=1), and both wait
// for the frame to be finished, so the figure is the frame's whole cost. Read
// the process CPU time (`CPU`): the rasteriser's thread counts too.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "app/game_content.h"
#include "app/game_services.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/sdl/window.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/shader_program.h"
#include "game/level/GameManager.h"
#include "game/shell/StartGame.h"

namespace {

// Set before the first window: the driver reads them when it starts.
void UseSoftwareRasteriser() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LP_NUM_THREADS", "1", 0);
}

std::unique_ptr<engine::Window> OpenWindow(benchmark::State& state, bool depthAndStencil) {
  UseSoftwareRasteriser();
  std::string error;
  engine::WindowOptions options;
  options.vsync = false;
  options.depthAndStencil = depthAndStencil;
  auto window = engine::Window::Open(options, error);
  if (!window) state.SkipWithError(("no window: " + error).c_str());
  return window;
}

constexpr std::string_view kFillVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";

constexpr std::string_view kFillFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// A program that paints every pixel one colour, from one triangle that covers the viewport.
class Fill {
public:
  explicit Fill(benchmark::State& state) {
    std::string error;
    program_ = engine::gl::ShaderProgram::Build("Fill", kFillVertex, kFillFragment, error);
    if (!program_) {
      state.SkipWithError(error.c_str());
      return;
    }
    const float triangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(engine::gl::kPositionSlot);
    glVertexAttribPointer(engine::gl::kPositionSlot, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    program_->Use();
    program_->Set("uColor", engine::Vec4(0.32f, 0.52f, 0.3f, 1.0f));
  }
  ~Fill() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
  }
  Fill(const Fill&) = delete;
  Fill& operator=(const Fill&) = delete;
  bool ok() const { return program_ != nullptr; }

private:
  std::unique_ptr<engine::gl::ShaderProgram> program_;
  GLuint buffer_ = 0, vertexArray_ = 0;
};

void BM_FillFloorFrame(benchmark::State& state) {
  auto window = OpenWindow(state, true);
  if (!window) return;
  Fill fill(state);
  if (!fill.ok()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window->drawableWidth(), window->drawableHeight());
  for (auto _ : state) {
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    window->Present();
    glFinish();
  }
}
BENCHMARK(BM_FillFloorFrame)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMillisecond);

void BM_FloorFrame(benchmark::State& state) {
  // The least a window needs to show a frame: no depth or stencil of its own.
  auto window = OpenWindow(state, false);
  if (!window) return;
  const int w = window->drawableWidth(), h = window->drawableHeight();
  std::string error;
  auto fill = engine::gl::ShaderProgram::Build("Fill", kFillVertex, kFillFragment, error);
  if (!fill) {
    state.SkipWithError(error.c_str());
    return;
  }
  GLuint color = 0, depth = 0, framebuffer = 0, buffer = 0, vertexArray = 0;
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  const float triangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(engine::gl::kPositionSlot);
  glVertexAttribPointer(engine::gl::kPositionSlot, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  fill->Use();
  fill->Set("uColor", engine::Vec4(0.32f, 0.52f, 0.3f, 1.0f));

  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    window->Present();
    glFinish();
  }
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &depth);
  glDeleteRenderbuffers(1, &color);
}
// Fixed counts: each run of a function opens its own window and, for the
// level, starts the whole game.
BENCHMARK(BM_FloorFrame)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// The game as the program runs it, booted straight into the first level.
class WindowedLevel {
public:
  explicit WindowedLevel(benchmark::State& state)
      : saveDir_(std::filesystem::temp_directory_path() / ("slicefield-window-bench-" + std::to_string(::getpid()))) {
    engine::Log::ClearSinks();
    window_ = OpenWindow(state, true);
    if (!window_) return;
    std::filesystem::create_directories(saveDir_);
    store_ = engine::SqliteKeyValueStore::Open(saveDir_ / "progress.db");
    world_ = std::make_unique<engine::World>(engine::WorldOptions{});
    services_ = std::make_unique<slicefield::GameServices>();
    std::string error;
    if (!store_ || !services_->Start(slicefield::AppOptions{}, *world_, window_.get(), *store_) ||
        !(renderer_ = engine::gl::GlRenderer::Create(*world_, error)) ||
        !content_.Load(slicefield::ResolveContentDir(""), *world_, services_->audio())) {
      state.SkipWithError(("the game did not start: " + error).c_str());
      return;
    }
    // As the game runs without --screenshot.
    renderer_->readableFrames(false);
    StartGame::bootLevel = 1;
    if (!world_->BeginLoadScene("Boot")) return;
    for (int i = 0; i < 120 && !Game::GameManager::instance; ++i) Frame();
    // A second of play, so the level's enemies are out.
    for (int i = 0; i < 60; ++i) Frame();
    ok_ = Game::GameManager::instance != nullptr;
    if (!ok_) state.SkipWithError("the level did not start");
  }
  ~WindowedLevel() {
    renderer_.reset();
    services_.reset();
    world_.reset();
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(saveDir_, ec);
  }

  bool ok() const { return ok_; }
  // Hides the level's painted surroundings (ground, hills, sky, gates), so
  // that what the field's meshes cost of a frame shows against the same
  // frame with them.
  void HideField() {
    for (const char* name : {"Ground", "Hills", "Sky", "Gates"})
      if (engine::SceneObject* object = world_->Find(name)) object->active(false);
  }
  void Frame() {
    window_->PumpEvents();
    world_->Step();
    window_->Present();
    glFinish();
  }

private:
  std::filesystem::path saveDir_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::SqliteKeyValueStore> store_;
  // In this order, as in the program: the objects, the services, the world, the content.
  slicefield::GameContent content_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<slicefield::GameServices> services_;
  std::unique_ptr<engine::gl::GlRenderer> renderer_;
  bool ok_ = false;
};

void BM_WindowedLevelFrame(benchmark::State& state) {
  WindowedLevel level(state);
  if (!level.ok()) return;
  for (auto _ : state) level.Frame();
}
BENCHMARK(BM_WindowedLevelFrame)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// The same frame without the field's meshes: the camera's clear colour shows
// where they were. The difference to BM_WindowedLevelFrame is what drawing
// the field costs.
void BM_WindowedLevelFrameWithoutField(benchmark::State& state) {
  WindowedLevel level(state);
  if (!level.ok()) return;
  level.HideField();
  for (auto _ : state) level.Frame();
}
BENCHMARK(BM_WindowedLevelFrameWithoutField)->MeasureProcessCPUTime()->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
