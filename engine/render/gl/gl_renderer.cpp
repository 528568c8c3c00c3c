/*
 * Draws a world's draw lists with OpenGL ES, either straight into the window or into a frame
 * buffer that is then blitted to it. In the Draw stage, DrawFrameOnly picks the destination, skips
 * a frame equal to the one shown, clears, and draws the cameras and then the overlay canvases;
 * fences then limit how far the CPU runs ahead. Outside that stage, Draw and Render only put
 * cameras through DrawCameraAnywhere. The flags lastFrameBlank_, lastFrameInWindow_ and
 * frameDrawn_ record where the last frame went, and ReadFrame and the frame sizes depend on them.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/builtin_shaders.h"
#include "engine/render/gl/camera_view.h"
#include "engine/render/gl/frame_contents.h"
#include "engine/render/gl/framebuffer.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/scene_pass.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/gl/ui_pass.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

namespace engine::gl {
GlRenderer::GlRenderer(World& world) : world_(world) {}

std::unique_ptr<GlRenderer> GlRenderer::Create(World& world, std::string& error) {
  LetEpoxyFindLibGl();
  if (!SupportsBackend(QueryContext(), error)) return nullptr;
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(world));
  if (!renderer->Init(error)) return nullptr;
  // Registered only once Init has succeeded, so a failed start leaves the world's backend and
  // service as they were.
  RenderSystem::Of(world).backend(renderer.get());
  world.SetService<GlRenderer>(renderer.get());
  return renderer;
}

bool GlRenderer::Init(std::string& error) {
  // The UI's programs now, for the first frame; each of the scene's when a frame first
  // draws with it, so a start to a menu compiles only what the menu shows.
  const ShaderSource* ui[] = {&kUiShader, &kUiSolidShader};
  programs_ = ShaderProgram::BuildAll(ui, error);
  if (programs_.empty()) return false;
  textures_ = std::make_unique<TextureCache>();
  meshes_ = std::make_unique<MeshCache>();
  // The UI pass takes its programs by position, so the order of the list given to BuildAll
  // matters.
  uiPass_ = std::make_unique<UiPass>(*programs_[0], *programs_[1], *textures_);
  scenePass_ = std::make_unique<ScenePass>(
      ScenePrograms([this](const ShaderSource& source) { return BuildProgram(source); }), *textures_, *meshes_);
  windowTakesScenes_ = WindowHasFrameDepth();
  return true;
}

const ShaderProgram* GlRenderer::BuildProgram(const ShaderSource& source) {
  const ShaderSource* one[] = {&source};
  std::string error;
  auto built = ShaderProgram::BuildAll(one, error);
  if (built.empty()) {
    Log::Error("Renderer: cannot build a program, its meshes are not drawn: " + error);
    return nullptr;
  }
  // The vector may reallocate as it grows, but each program sits behind a unique_ptr, so pointers
  // and references handed out earlier stay valid.
  programs_.push_back(std::move(built.front()));
  return programs_.back().get();
}

bool GlRenderer::WindowHasFrameDepth() {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  // The attachment queries answer for the bound framebuffer, so the window's (0) is bound for them
  // and the earlier binding is put back afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depth = 0, stencil = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // The frame's own depth: another precision could settle ties otherwise.
  return depth == 24 && stencil >= 8;
}

GlRenderer::~GlRenderer() {
  for (void* fence : framesDrawn_)
    if (fence) glDeleteSync(static_cast<GLsync>(fence));
  // Another renderer may have been registered since, so the backend and the service are each
  // cleared only while they still point here.
  RenderSystem& system = RenderSystem::Of(world_);
  if (system.backend() == this) system.backend(nullptr);
  if (world_.Service<GlRenderer>() == this) world_.SetService<GlRenderer>(nullptr);
}

// Keeps the frame buffer while the screen's size stays the same. For a new size the replacement is
// built first, and the old one is dropped only if that worked; frameDrawn_ then goes back to
// false, as the new buffer holds no frame yet.
bool GlRenderer::EnsureFrame(std::string& error) {
  const int w = Screen::width();
  const int h = Screen::height();
  if (frame_ && frame_->width() == w && frame_->height() == h) return true;
  auto frame = Framebuffer::Create(w, h, 24, error);
  if (!frame) return false;
  frame_ = std::move(frame);
  frameDrawn_ = false;
  return true;
}

// Entries are keyed by address, which a new target may share with a destroyed one, so expired
// entries go first, and their framebuffers with them. A changed size or depth rebuilds the
// framebuffer. A failed build stays in the entry as null, so it is not tried again until the shape
// changes.
Framebuffer* GlRenderer::TargetFramebuffer(const std::shared_ptr<RenderTarget>& target) {
  for (auto it = targets_.begin(); it != targets_.end();)
    it = it->second.target.expired() ? targets_.erase(it) : std::next(it);
  TargetEntry& entry = targets_[target.get()];
  const TargetShape shape{target->width(), target->height(), target->depthBits()};
  if (entry.target.lock() != target || !(entry.shape == shape)) {
    entry.target = target;
    entry.shape = shape;
    std::string error;
    entry.framebuffer = Framebuffer::Create(shape.width, shape.height, shape.depthBits, error);
    // Said once per target and size, not every frame it stays unusable.
    if (!entry.framebuffer) Log::Error("Renderer: cannot render into the camera's target: " + error);
  }
  return entry.framebuffer.get();
}

void GlRenderer::Draw(const DrawList& list) {
  if (world_.inFrame() && world_.stage() == FrameStage::Draw) {
    DrawFrame(list);
    return;
  }
  stats_ = FrameStats{};
  for (Camera* camera : list.cameras)
    if (camera) DrawCameraAnywhere(*camera, list);
}

void GlRenderer::Render(Camera& camera) {
  stats_ = FrameStats{};
  DrawCameraAnywhere(camera, RenderSystem::Of(world_).BuildDrawList());
}

void GlRenderer::DrawFrame(const DrawList& list) {
  frameRedrawn_ = DrawFrameOnly(list);
  // A skipped frame drew nothing, so it neither waits nor leaves a fence.
  if (frameRedrawn_) WaitForEarlierFrames();
}

void GlRenderer::WaitForEarlierFrames() {
#if defined(__EMSCRIPTEN__)
  // The browser paces the page's frames itself, and WebGL waits on no fence
  // (its longest wait is none).
  return;
#endif
  // Bounded all the same: a driver that stalls must not hang the game.
  constexpr GLuint64 kOneSecond = 1'000'000'000;
  // The two slots form a ring. Frames 0 and 1 find them null and do not wait; frame 2 comes back
  // to slot 0, waits for frame 0's fence, deletes it and leaves its own there.
  void*& oldest = framesDrawn_[nextFrameFence_];
  if (oldest) {
    // The flush bit sends the fence to the GPU if it is still queued; without that the wait could
    // run to its time limit.
    glClientWaitSync(static_cast<GLsync>(oldest), GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
    glDeleteSync(static_cast<GLsync>(oldest));
  }
  oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  nextFrameFence_ = (nextFrameFence_ + 1) % framesDrawn_.size();
}

bool GlRenderer::DrawFrameOnly(const DrawList& list) {
  const std::vector<Canvas*> canvases = CanvasesInDrawOrder(world_);
  // Built once here for the whole frame: DrawOverlays and, for world-space canvases, DrawCamera
  // read these lists later.
  for (Canvas* canvas : canvases) canvas->BuildDrawList();
  const bool blank = list.cameras.empty() && canvases.empty();
  // With readable frames on, only a blank frame goes into the window. With them off and a window
  // of, say, 16-bit depth, a menu still goes there, while a list with one mesh renderer goes
  // through frame_.
  const bool intoWindow = blank || (!readableFrames_ && (windowTakesScenes_ || DrawsOnlyFlat(list, canvases)));
  std::optional<FrameContents> contents =
      FrameContents::Of(list, canvases, Screen::width(), Screen::height(), intoWindow);
  // Shown already, by the window and (for a readable frame) the frame buffer.
  if (contents && shown_ && *contents == *shown_) return false;
  // Forgotten before any drawing, so a frame given up on the way, as when EnsureFrame fails, is
  // not taken for the shown one next time. It is set again only where a frame is complete.
  shown_.reset();
  stats_ = FrameStats{};
  if (blank) {
    DrawBlankFrame();
    shown_ = std::move(contents);
    return true;
  }
  if (!intoWindow) {
    std::string error;
    if (!EnsureFrame(error)) {
      // Logged for the first of a run of failures; a later success arms the message again.
      if (!reportedFrameError_) Log::Error("Renderer: cannot draw the frame: " + error);
      reportedFrameError_ = true;
      return true;
    }
    reportedFrameError_ = false;
  }
  Framebuffer* const into = intoWindow ? nullptr : frame_.get();
  const int width = into ? into->width() : Screen::width();
  const int height = into ? into->height() : Screen::height();
  lastFrameBlank_ = false;
  lastFrameInWindow_ = intoWindow;

  BindTarget(into);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor and the colour, depth and stencil masks, so what an earlier pass
  // left set is undone first, or parts of the old picture could stay.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // Depth and stencil together: one plain fill of their shared buffer.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  for (Camera* camera : list.cameras)
    if (camera) DrawCameraAnywhere(*camera, list, into);

  // A camera with a render target binds that target's framebuffer, so the last camera may have
  // left another one bound.
  BindTarget(into);
  DrawOverlays(canvases, width, height);
  if (into) {
    frameDrawn_ = true;
    CopyFrameToWindow();
  }
  textures_->EndFrame();
  meshes_->EndFrame();
  shown_ = std::move(contents);
  return true;
}

bool GlRenderer::DrawsOnlyFlat(const DrawList& list, const std::vector<Canvas*>& canvases) {
  if (!list.renderers.empty() || !list.outlines.empty()) return false;
  for (const Camera* camera : list.cameras)
    if (camera && camera->targetTexture()) return false;
  for (const Canvas* canvas : canvases)
    if (canvas->placement != CanvasPlacement::Overlay) return false;
  return true;
}

void GlRenderer::BindTarget(const Framebuffer* into) {
  if (into)
    into->Bind();
  else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::PrepareOverlays() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::width(), Screen::height());
  uiPass_->Prepare(Screen::width(), Screen::height());
  // Handed to the rasteriser now, so that it builds while the caller waits.
  glFlush();
}

void GlRenderer::DrawOverlays(const std::vector<Canvas*>& canvases, int width, int height) {
  glViewport(0, 0, width, height);
  for (Canvas* canvas : canvases) {
    if (canvas->placement != CanvasPlacement::Overlay) continue;
    // The counter runs on from canvas to canvas, so the difference is this canvas's share.
    const auto before = uiPass_->quadsDrawn();
    uiPass_->DrawOverlay(canvas->drawList(), width, height);
    stats_.uiQuads += static_cast<int>(uiPass_->quadsDrawn() - before);
  }
}

void GlRenderer::DrawBlankFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::width(), Screen::height());
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  lastFrameBlank_ = true;
  lastFrameInWindow_ = false;
  // Kept because ReadFrame makes up the black pixels later, when the screen may have another size.
  blankWidth_ = Screen::width();
  blankHeight_ = Screen::height();
  textures_->EndFrame();
  meshes_->EndFrame();
}

void GlRenderer::DrawCameraAnywhere(Camera& camera, const DrawList& list, Framebuffer* into) {
  if (const auto& target = camera.targetTexture()) {
    Framebuffer* fb = TargetFramebuffer(target);
    // A camera whose target cannot be used is left out; drawing it into the frame instead would
    // cover what the other cameras drew.
    if (!fb) return;
    DrawCamera(camera, list, fb);
    fb->ReadInto(*target);
    return;
  }
  DrawCamera(camera, list, into);
}

void GlRenderer::DrawCameraAnywhere(Camera& camera, const DrawList& list) {
  if (!camera.targetTexture()) {
    std::string error;
    if (!EnsureFrame(error)) {
      Log::Error("Renderer: cannot draw the frame: " + error);
      return;
    }
  }
  // frame_ may be null here when the camera has a target of its own, which is harmless as the
  // target is chosen before `into` is looked at.
  DrawCameraAnywhere(camera, list, frame_.get());
}

void GlRenderer::DrawCamera(Camera& camera, const DrawList& list, Framebuffer* into) {
  const CameraView view = CameraView::Of(camera);
  const Rect& r = view.viewport;
  BindTarget(into);
  // A rectangle without area ends the pass before anything is cleared, counted or drawn.
  if (!ClearCameraView(camera, r, into == nullptr)) return;

  scenePass_->Draw(list, view, lighting, stats_);

  // The view is applied to a point first and the projection second, so the projection stands on
  // the left.
  const Mat4 viewProjection = view.projection * view.view;
  for (Canvas* canvas : CanvasesInDrawOrder(world_)) {
    // A world-space canvas shows only through its event camera; other cameras that look at the
    // same place do not draw it.
    if (canvas->placement != CanvasPlacement::World || canvas->eventCamera() != &camera) continue;
    const auto before = uiPass_->quadsDrawn();
    uiPass_->DrawWorld(canvas->drawList(), viewProjection, r);
    stats_.uiQuads += static_cast<int>(uiPass_->quadsDrawn() - before);
  }
}

namespace {

// The frame buffer and the window round a clear colour to 8 bits
// differently on a software rasteriser (0.1 x 255 = 25.5 gives 26 in one
// and 25 in the other). A quarter of a step above the frame's 8-bit value
// rounds to that value in both.
float ClearChannelForWindow(float channel) {
  // For 0.1 the step is 26, as 25.5 rounds to the even neighbour, and the result is 26.25 / 255,
  // about 0.1029. For 1 the sum would be 255.25 / 255, which the min cuts back to 1.
  const float step = std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
  return std::min((step + 0.25f) / 255.0f, 1.0f);
}

}  // namespace

bool GlRenderer::ClearCameraView(Camera& camera, const Rect& r, bool intoWindow) {
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  ++stats_.cameras;
  // The casts cut fractions off: an x of 10.7 starts at pixel 10.
  const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const auto w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
  glViewport(x, y, w, h);
  // glClear ignores the viewport; the scissor is what keeps the clear inside this camera's
  // rectangle and leaves the other cameras' pixels alone.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  const Color c = camera.clearColor;
  if (intoWindow)
    glClearColor(ClearChannelForWindow(c.r), ClearChannelForWindow(c.g), ClearChannelForWindow(c.b), 1.0f);
  else
    glClearColor(c.r, c.g, c.b, c.a);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  return true;
}

void GlRenderer::CopyFrameToWindow() {
  // A blit copies the pixels without shading them: on a software rasteriser
  // it costs less a frame than a draw sampling the frame. Its pipeline is
  // built on first use, which menus (drawn straight into the window) put off
  // to the first frame of a level, under its loading screen.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->id());
  // Reading and drawing are bound apart for the blit, from the frame to the window. Both
  // rectangles have the same size, so pixels are copied one to one without scaling.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, frame_->width(), frame_->height(), 0, 0, frame_->width(), frame_->height(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::FinishFrames() const { glFinish(); }

// Zero means there is nothing to read, even if frame_ still holds an older frame from before
// frames went into the window. A blank frame has a size although no buffer holds it.
int GlRenderer::frameWidth() const {
  return lastFrameBlank_ ? blankWidth_ : frameDrawn_ && !lastFrameInWindow_ ? frame_->width() : 0;
}
int GlRenderer::frameHeight() const {
  return lastFrameBlank_ ? blankHeight_ : frameDrawn_ && !lastFrameInWindow_ ? frame_->height() : 0;
}

std::vector<Rgba8> GlRenderer::ReadFrame() const {
  // Made up instead of read, since a blank frame was cleared in the window only: a 2 x 2 one gives
  // four opaque black pixels.
  if (lastFrameBlank_)
    return std::vector<Rgba8>(static_cast<std::size_t>(blankWidth_) * static_cast<std::size_t>(blankHeight_),
                              Rgba8{0, 0, 0, 255});
  if (!frameDrawn_ || lastFrameInWindow_) return {};
  std::vector<Rgba8> pixels = frame_->ReadBack();
  // The window shows no alpha, and a clear colour with alpha 0 (a common
  // choice for cameras) must not make a screenshot see-through.
  for (Rgba8& p : pixels) p.a = 255;
  return pixels;
}

bool GlRenderer::ReadFrame(Texture& texture) const {
  // The same cases in which the other ReadFrame returns no pixels, so StorePixels gets as many
  // pixels as the width and height promise and the texture is otherwise left untouched.
  if (!lastFrameBlank_ && (!frameDrawn_ || lastFrameInWindow_)) return false;
  StorePixels(ReadFrame(), frameWidth(), frameHeight(), texture);
  return true;
}

}  // namespace engine::gl
