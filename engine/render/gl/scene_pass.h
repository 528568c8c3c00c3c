#pragma once
// The 3D part of a camera's pass, in the framebuffer and viewport already
// bound: opaque meshes (plain and skinned) nearest first, so what is hidden
// behind them fails the depth test before it is shaded (and by program and
// material where the depth is the same), then outlines, then everything
// blended (trails, lines, particles, meshes whose colour is translucent),
// farthest first.
//
// Outlines follow their mode with the stencil buffer: a mask pass marks the
// object's own pixels, then the hull (pushed out OutlineWidth pixels along
// OutlineNormals, back faces only) is drawn where the mask is not:
//   mode                  mask depth test   hull depth test   hull width
//   OutlineAll            always            always            OutlineWidth
//   OutlineVisible        always            less or equal     OutlineWidth
//   OutlineHidden         always            greater           OutlineWidth
//   OutlineAndSilhouette  less or equal     always            OutlineWidth
//   SilhouetteOnly        less or equal     greater           0

#include <array>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/gl/builtin_shaders.h"
#include "engine/render/gl/camera_view.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/render_backend.h"

namespace engine {
class Material;
class Mesh;
class Outline;
class Renderer;
}  // namespace engine

namespace engine::gl {

struct FrameStats;
struct Lighting;

// The scene's programs, each built the first time something is drawn with it:
// a run that draws no coat, or no textured mesh, never compiles those. Null
// when one cannot be built (the builder says why, once).
class ScenePrograms {
public:
  using Builder = std::function<const ShaderProgram*(const ShaderSource&)>;
  explicit ScenePrograms(Builder build) : build_(std::move(build)) {}

  const ShaderProgram* Mesh(MeshLighting lighting, bool textured) const { return Get(MeshShader(lighting, textured)); }
  const ShaderProgram* outline() const { return Get(kOutlineShader); }
  const ShaderProgram* coat() const { return Get(kCoatShader); }

private:
  const ShaderProgram* Get(const ShaderSource& source) const;

  Builder build_;
  mutable std::unordered_map<const ShaderSource*, const ShaderProgram*> built_;
};

class ScenePass {
public:
  // Needs a current context; everything given must outlive the pass.
  ScenePass(ScenePrograms programs, TextureCache& textures, MeshCache& meshes)
      : programs_(std::move(programs)), textures_(textures), meshes_(meshes) {}

  void Draw(const DrawList& list, const CameraView& view, const Lighting& lighting, FrameStats& stats);

private:
  const Mesh* MeshOf(Renderer& renderer);
  void DrawMesh(const GpuMesh& gpu, const Mat4& model, const Material& material, const CameraView& view,
                const Lighting& lighting);
  void DrawBlended(Renderer& renderer, const CameraView& view, const Lighting& lighting, FrameStats& stats);
  void DrawGeometry(const Material& material, const CameraView& view);
  // False when the outline has nothing to draw.
  bool DrawOutline(const Outline& outline, const CameraView& view);
  void SetCamera(const ShaderProgram& program, const CameraView& view, const Mat4& model);
  const ShaderProgram* ProgramFor(const Material& material, bool flat) const;

  ScenePrograms programs_;
  TextureCache& textures_;
  MeshCache& meshes_;
  GpuMesh dynamic_;
  Geometry geometry_;
};

}  // namespace engine::gl
