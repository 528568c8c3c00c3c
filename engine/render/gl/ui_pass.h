#pragma once
// Draws canvas quads: overlay canvases in screen pixels on top of
// everything, world-space canvases through a camera. Consecutive quads that
// share a texture and a clip rectangle go to the GPU in one draw. A quad
// without a picture (no texture) is drawn as its colour, without sampling
// the white texture, and an opaque one (alpha 1) with blending off: the same
// pixels for less work. A quad's
// material multiplies its colour by the material's and, for a quad without
// a texture, lends its main texture.

#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/ui/ui_quad.h"

namespace engine::gl {

// A quad's material, when it has one, tints it and gives the picture of a
// quad without its own: the picture and colour the pass draws it with.
const Texture* TextureOf(const UiQuad& quad);
Color ColorOf(const UiQuad& quad);

class UiPass {
public:
  // How a batch of quads is drawn: its colour unblended, its colour blended,
  // or its picture tinted and blended.
  enum class Fill { Opaque, SeeThrough, Pictured };

  // Needs a current context; the shaders and cache must outlive the pass.
  // `solid` draws a quad's colour alone.
  UiPass(const ShaderProgram& shader, const ShaderProgram& solid, TextureCache& textures)
      : shader_(shader), solid_(solid), textures_(textures) {}

  // Into the bound framebuffer, whose size is width x height pixels; quads
  // are placed by their screen corners.
  void DrawOverlay(std::span<const UiQuad> quads, int width, int height);
  // Into the bound framebuffer through a camera, quads placed by their world
  // corners; nothing is drawn outside `viewport`, the camera's pixel rectangle.
  void DrawWorld(std::span<const UiQuad> quads, const Mat4& viewProjection, const Rect& viewport);

  // Draws one quad of each fill into a corner pixel of the bound framebuffer
  // (width x height pixels), pictures of each kind the UI shows: sampled
  // once, mipmapped or not, of power-of-two size or not. A software
  // rasteriser builds its pixel code for each such combination the first
  // time it draws with it, milliseconds each: done ahead, while other work
  // goes on, the first frames of a menu do not wait for it. The pixel is
  // left for the next frame's clear to cover.
  void Prepare(int width, int height);

  std::uint64_t drawCalls() const { return drawCalls_; }
  std::uint64_t quadsDrawn() const { return quadsDrawn_; }

private:
  void Draw(std::span<const UiQuad> quads, const Mat4& projection, bool world, const Rect* limit);
  void Flush(const Texture* texture, Fill fill);

  const ShaderProgram& shader_;
  const ShaderProgram& solid_;
  TextureCache& textures_;
  GpuMesh mesh_;
  Geometry batch_;
  std::uint64_t drawCalls_ = 0;
  std::uint64_t quadsDrawn_ = 0;
};

}  // namespace engine::gl
