#pragma once
// The 3D part of a camera's pass, in the framebuffer and viewport already
// bound: opaque meshes (plain and skinned), then outlines, then everything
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

#include <vector>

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

struct ScenePrograms {
  const ShaderProgram& lit;
  const ShaderProgram& unlit;
  const ShaderProgram& outline;
};

class ScenePass {
public:
  // Needs a current context; everything given must outlive the pass.
  ScenePass(ScenePrograms programs, TextureCache& textures, MeshCache& meshes)
      : programs_(programs), textures_(textures), meshes_(meshes) {}

  void Draw(const DrawList& list, const CameraView& view, const Lighting& lighting, FrameStats& stats);

private:
  const Mesh* MeshOf(Renderer& renderer);
  void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material, const CameraView& view,
                const Lighting& lighting);
  void DrawBlended(Renderer& renderer, const CameraView& view, const Lighting& lighting, FrameStats& stats);
  void DrawGeometry(const Material& material, const CameraView& view);
  // False when the outline has nothing to draw.
  bool DrawOutline(const Outline& outline, const CameraView& view);
  void SetCamera(const ShaderProgram& program, const CameraView& view, const Mat4& model);

  ScenePrograms programs_;
  TextureCache& textures_;
  MeshCache& meshes_;
  GpuMesh dynamic_;
  Geometry geometry_;
};

}  // namespace engine::gl
