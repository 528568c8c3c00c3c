#pragma once
// The OpenGL ES 3 backend of a world's render system. At FrameStage::Draw
// it draws every camera of the draw list in depth order (cameras with a
// render target into it, the pixels then read back into the target), then
// the overlay canvases on top, into a frame buffer of the screen's size that
// it then copies to the window. The frame stays readable after the window
// presented it, which is what screenshots read. A frame that would show what
// is shown already (frame_contents.h) is not drawn at all.
//
// A Draw call made outside the Draw stage (a tool rendering one camera into
// a texture) draws only the list's cameras: no overlays, no copy to the window.
//
// One camera's pass: clear its pixel rectangle to its clear colour; draw the
// mesh renderers (materials on "Lit" or "Unlit"), outlines, then trails,
// lines and particles blended; then the world-space canvases it sees.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/gl/frame_contents.h"
#include "engine/render/render_backend.h"
#include "engine/render/rgba8.h"

namespace engine {
class Camera;
class Canvas;
struct Rect;
class RenderTarget;
class Texture;
}  // namespace engine

namespace engine::gl {

class Framebuffer;
class MeshCache;
class ScenePass;
class ShaderProgram;
struct ShaderSource;
class TextureCache;
class UiPass;

// The one directional light and the ambient term of the "Lit" shader.
struct Lighting {
  // The way the light travels, in world space (down and forward by default,
  // from above the viewer's left shoulder).
  Vec3 direction = glm::normalize(Vec3(0.3f, -0.75f, 0.6f));
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  Color ambient{0.25f, 0.26f, 0.3f, 1.0f};
};

struct FrameStats {
  int cameras = 0;
  int meshes = 0;
  int outlines = 0;
  int trails = 0;
  int lines = 0;
  int particles = 0;
  int uiQuads = 0;
};

class GlRenderer : public RenderBackend {
public:
  // Needs the window's GL ES 3 context current. Becomes the backend of the
  // world's render system and the world's GlRenderer service until
  // destroyed, which must happen before the world and the context go.
  // nullptr, with the reason in `error`, when the context is not good enough
  // or a built-in shader does not build.
  static std::unique_ptr<GlRenderer> Create(World& world, std::string& error);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  Lighting lighting;

  void Draw(const DrawList& list) override;
  // One camera now, with everything the render system has visible: into its
  // render target (read back into it) or into the frame. Overlay canvases
  // are not drawn.
  void Render(Camera& camera);

  // Whether every frame is drawn into the renderer's own frame buffer and
  // copied to the window, so that it can be read back after it was shown
  // (ReadFrame, screenshots). On by default. Off, frames go straight into
  // the window, and ReadFrame reads nothing of them: every frame when the
  // window has the frame's depth and stencil (24 and 8 bits), else the
  // frames that draw nothing with depth (no renderer, no outline, no
  // world-space canvas, no camera with a render target: only cleared
  // cameras under overlay canvases, as a menu is). Cameras with a render
  // target still draw into it. On a software rasteriser the copy costs about
  // a third of a level's frame, and the frame buffer's first use tens of
  // milliseconds of a start.
  void readableFrames(bool readable) { readableFrames_ = readable; }
  bool readableFrames() const { return readableFrames_; }

  // Makes the driver ready to draw overlay canvases into the window, which is
  // what a start's first frames draw (menus and loading screens, without
  // readable frames): a software rasteriser otherwise builds the code of each
  // kind of quad as a frame first draws it. Worth calling where the program
  // waits on other work (content being read); draws into a corner pixel of
  // the window, which the next frame clears.
  void PrepareOverlays();

  // The last frame: screen-sized, bottom row first, opaque (the screen has
  // no alpha). Empty before the first, and for a frame that went straight
  // into the window.
  int frameWidth() const;
  int frameHeight() const;
  std::vector<Rgba8> ReadFrame() const;
  // Fills the texture (resized to the frame, applied); false before the first frame.
  bool ReadFrame(Texture& texture) const;

  // Of the last frame drawn.
  const FrameStats& lastFrameStats() const { return stats_; }

  // Whether the last Draw stage drew a frame. A frame of cleared cameras and
  // overlay canvases only that would show what the last one showed
  // (FrameContents) is not drawn: the window, and a readable frame, keep
  // the picture. The window then must not be presented, as that would show
  // a buffer nothing was drawn into.
  bool frameRedrawn() const { return frameRedrawn_; }
  // The next frame is drawn whatever it shows: the window system lost the
  // window's pixels (it was uncovered, say).
  void RedrawNextFrame() { shown_.reset(); }

  // Waits until every frame handed to the window is drawn.
  void FinishFrames() const;

private:
  explicit GlRenderer(World& world);
  bool Init(std::string& error);
  // One of the scene's programs, kept as long as the renderer; null (said once
  // by the scene's programs, which ask once) when it cannot be built.
  const ShaderProgram* BuildProgram(const ShaderSource& source);
  bool EnsureFrame(std::string& error);
  Framebuffer* TargetFramebuffer(const std::shared_ptr<RenderTarget>& target);
  void DrawFrame(const DrawList& list);
  // False when the frame was shown already and nothing was drawn.
  bool DrawFrameOnly(const DrawList& list);
  // Each frame waits until the one two before it is drawn, as a swap chain
  // would: a window whose swap never waits (an offscreen one) would
  // otherwise let the rasteriser queue frames, and their buffers, without
  // end (over a gigabyte in seconds of a menu). The CPU still prepares a
  // frame while the rasteriser draws the ones before.
  void WaitForEarlierFrames();
  // Into the camera's render target if it has one, else into `into` (the
  // window when null); the second form into the renderer's frame.
  void DrawCameraAnywhere(Camera& camera, const DrawList& list, Framebuffer* into);
  void DrawCameraAnywhere(Camera& camera, const DrawList& list);
  void DrawCamera(Camera& camera, const DrawList& list, Framebuffer* into);
  static void BindTarget(const Framebuffer* into);
  // Whether the window's own depth and stencil match the frame's.
  static bool WindowHasFrameDepth();
  void CopyFrameToWindow();
  // Clears the camera's rectangle of the bound target (the window, or a
  // frame buffer) with its colour, and depth where the target has it; false
  // for a rectangle without area.
  bool ClearCameraView(Camera& camera, const Rect& viewport, bool intoWindow);
  void DrawOverlays(const std::vector<Canvas*>& canvases, int width, int height);
  static bool DrawsOnlyFlat(const DrawList& list, const std::vector<Canvas*>& canvases);
  // A frame with no camera and no canvas (the boot scene's) is black: the
  // window is cleared as it is and the frame buffer left alone. On a
  // software rasteriser the frame buffer's first clear and copy cost tens of
  // milliseconds, which a start spent on frames that showed black.
  void DrawBlankFrame();

  struct TargetShape {
    int width = -1;
    int height = -1;
    int depthBits = -1;
    friend bool operator==(const TargetShape&, const TargetShape&) = default;
  };
  struct TargetEntry {
    std::weak_ptr<RenderTarget> target;
    TargetShape shape;
    std::unique_ptr<Framebuffer> framebuffer;
  };

  World& world_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<MeshCache> meshes_;
  // The built-in programs built so far: the UI's, then the scene's as they are needed.
  std::vector<std::unique_ptr<ShaderProgram>> programs_;
  std::unique_ptr<UiPass> uiPass_;
  std::unique_ptr<ScenePass> scenePass_;
  std::unique_ptr<Framebuffer> frame_;
  std::unordered_map<const RenderTarget*, TargetEntry> targets_;
  bool frameDrawn_ = false;
  // The last frame was blank (DrawBlankFrame), of this size.
  bool lastFrameBlank_ = false;
  int blankWidth_ = 0;
  int blankHeight_ = 0;
  bool readableFrames_ = true;
  // Frames that draw with depth may go straight into the window.
  bool windowTakesScenes_ = false;
  // The last frame went straight into the window.
  bool lastFrameInWindow_ = false;
  bool reportedFrameError_ = false;
  // GL fences (GLsync) put after the last frames' commands, oldest next.
  std::array<void*, 2> framesDrawn_{};
  std::size_t nextFrameFence_ = 0;
  FrameStats stats_;
  // What the window shows now, when it is a frame of comparable contents.
  std::optional<FrameContents> shown_;
  bool frameRedrawn_ = false;
};

}  // namespace engine::gl
