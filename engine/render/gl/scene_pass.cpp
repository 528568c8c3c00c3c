/*
 * Draws a camera's scene in three stages that share GL state and the depth buffer. Draw splits the
 * renderers into opaque meshes and blended ones, getting buffers from the mesh cache, which bakes
 * and uploads on the way. Outlines follow the opaque meshes because their depth tests compare
 * against what those wrote. Blended renderers come last and test depth without writing it. Trails,
 * lines and particles are rebuilt on the CPU into one shared geometry buffer, while translucent
 * meshes take the same DrawMesh path as opaque ones.
 */
#include "engine/render/gl/scene_pass.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_access.hpp>

#include "engine/render/bounds.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/material_binding.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine::gl {
namespace {

const Material& MaterialOf(const Renderer& renderer) {
  const Material* material = renderer.material();
  return material ? *material : DefaultMaterial();
}

// Ribbon and particle vertices carry a position, a colour and a uv.
template <class Source>
void AppendColored(const Source& source, Geometry& out) {
  // Source indices count from the source's own first vertex. With 40 vertices already in `out`,
  // index 2 becomes 42.
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  for (const auto& v : source.vertices) {
    Vertex vertex;
    vertex.position = v.position;
    vertex.color = v.color;
    vertex.uv = v.uv;
    out.vertices.push_back(vertex);
  }
  for (std::uint32_t i : source.indices) out.indices.push_back(base + i);
}

// Depth functions for the mask and hull draws, and whether the hull is widened at all.
struct OutlinePasses {
  GLenum maskDepth;
  GLenum hullDepth;
  bool width;
};

OutlinePasses PassesFor(Outline::Mode mode) {
  switch (mode) {
    case Outline::Mode::OutlineAll: return {GL_ALWAYS, GL_ALWAYS, true};
    case Outline::Mode::OutlineVisible: return {GL_ALWAYS, GL_LEQUAL, true};
    case Outline::Mode::OutlineHidden: return {GL_ALWAYS, GL_GREATER, true};
    case Outline::Mode::OutlineAndSilhouette: return {GL_LEQUAL, GL_ALWAYS, true};
    case Outline::Mode::SilhouetteOnly: return {GL_LEQUAL, GL_GREATER, false};
  }
  // Reached only by a value outside the enum, which is drawn like OutlineAll.
  return {GL_ALWAYS, GL_ALWAYS, true};
}

// A mirroring placement (negative scale on an odd number of axes) turns the
// winding around.
void FrontFaceFor(const Mat4& model) { glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW); }

// The cofactor matrix: the inverse transpose times the determinant, so the
// same directions (the shaders normalise them), and defined even for a node
// flattened to zero on an axis, whose flat faces keep their normals.
Mat4 NormalMatrix(const Mat4& model) {
  const glm::mat3 m(model);
  // A scale of (2, 3, 1) gives the diagonal (3, 2, 6), which is 6 times the inverse (1/2, 1/3, 1).
  const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  // A mirroring model has a negative determinant, which would turn the normals inside out. For a
  // scale of (-1, 1, 1) the cofactor diagonal is (1, -1, -1), and negating it gives the right (-1,
  // 1, 1).
  return Mat4(glm::determinant(m) < 0.0f ? -cofactor : cofactor);
}

// How far in front of the camera the farthest corner of the mesh's box
// lies. Opaque meshes are drawn by it, nearest first: a backdrop that
// reaches behind everything (the ground, a sky) goes after what stands on it
// or in front of it however near its centre is, so that what covers it is
// drawn first and its hidden pixels fail the depth test unshaded.
float FarthestDepth(const CameraView& view, const Mat4& model, const Bounds& bounds) {
  const Mat4 toCamera = view.view * model;
  const Vec4 depthRow = glm::row(toCamera, 2);
  const float centre = glm::dot(depthRow, Vec4(bounds.center, 1.0f));
  // Gives the largest depth of the eight corners without visiting them, as each axis adds its
  // extent times the size of its depth coefficient. A centre at 10, a row of (0, 0.6, 0.8) and
  // extents (1, 5, 5) give 10 + 3 + 4 = 17.
  return centre + glm::dot(glm::abs(Vec3(depthRow)), bounds.extents);
}

// One expression wherever a mesh is placed, so every pass over the same mesh
// lands on the same depths.
Mat4 ModelViewProjection(const CameraView& view, const Mat4& model) { return view.projection * view.view * model; }

}  // namespace

void ScenePass::SetCamera(const ShaderProgram& program, const CameraView& view, const Mat4& model) {
  program.Set("uModelViewProjection", ModelViewProjection(view, model));
  if (program.Has("uNormalMatrix")) program.Set("uNormalMatrix", glm::mat3(NormalMatrix(model)));
}

// Keyed by the source's address, so a hit needs the same object each time. A null result is stored
// too, so a failed build is not tried again.
const ShaderProgram* ScenePrograms::Get(const ShaderSource& source) const {
  auto it = built_.find(&source);
  if (it == built_.end()) it = built_.emplace(&source, build_(source)).first;
  return it->second;
}

const ShaderProgram* ScenePass::ProgramFor(const Material& material, bool flat) const {
  // When the coat program cannot be built, the material falls through to an ordinary mesh program.
  if (IsCoat(material))
    if (const ShaderProgram* coat = programs_.coat()) return coat;
  return programs_.Mesh(LightingFor(material, flat), IsTextured(material));
}

const Mesh* ScenePass::MeshOf(Renderer& renderer) {
  if (auto* plain = dynamic_cast<MeshRenderer*>(&renderer)) return plain->mesh;
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&renderer)) return meshes_.Posed(*skinned);
  return nullptr;
}

void ScenePass::Draw(const DrawList& list, const CameraView& view, const Lighting& lighting, FrameStats& stats) {
  // The front face is not set here because DrawMesh sets it for each mesh.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);

  struct Deferred {
    Renderer* renderer;
    float distance;
  };
  struct Opaque {
    // Points at an object owned by the mesh cache. Entries are dropped in EndFrame, so the pointer
    // holds until the draws below.
    const GpuMesh* gpu;
    Mat4 model;
    const Material* material;
    const ShaderProgram* program;
    float depth;
  };
  std::vector<Deferred> blended;
  std::vector<Opaque> opaque;
  for (Renderer* renderer : list.renderers) {
    if (!renderer) continue;
    const bool isMesh = dynamic_cast<MeshRenderer*>(renderer) || dynamic_cast<SkinnedMeshRenderer*>(renderer);
    const Material& material = MaterialOf(*renderer);
    if (!isMesh || material.color().a < 1.0f) {
      blended.push_back({renderer, glm::distance(renderer->node().position(), view.position)});
      continue;
    }
    const Mesh* mesh = MeshOf(*renderer);
    if (!mesh) continue;
    // Counted before the buffers are looked up, so a mesh without triangles counts though nothing
    // is drawn.
    ++stats.meshes;
    const GpuMesh* gpu = meshes_.Get(*mesh);
    if (!gpu) continue;
    const Mat4 model = renderer->node().localToWorld();
    const float depth = FarthestDepth(view, model, mesh->bounds());
    // Found here for the sort and to leave out meshes that have no program; DrawMesh looks it up
    // again.
    const ShaderProgram* program = ProgramFor(material, gpu->flatFaces());
    if (!program) continue;
    opaque.push_back({gpu, model, &material, program, depth});
  }
  // Equal depths keep the list's order, as drawing in list order did.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Opaque& a, const Opaque& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    // Among equal depths, grouping by address puts the same program and material together:
    // programs A, B, A are drawn A, A, B.
    if (a.program != b.program) return a.program < b.program;
    return a.material < b.material;
  });
  for (const Opaque& o : opaque) DrawMesh(*o.gpu, o.model, *o.material, view, lighting);

  for (Outline* outline : list.outlines)
    if (outline && DrawOutline(*outline, view)) ++stats.outlines;

  std::stable_sort(blended.begin(), blended.end(),
                   [](const Deferred& a, const Deferred& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
  // = 0.75, where GL_SRC_ALPHA would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by opaque ones, but do not cut holes in each other.
  glDepthMask(GL_FALSE);
  for (const Deferred& d : blended) DrawBlended(*d.renderer, view, lighting, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // A mirrored mesh may have left the winding turned around.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
}

void ScenePass::DrawMesh(const GpuMesh& gpu, const Mat4& model, const Material& material, const CameraView& view,
                         const Lighting& lighting) {
  // Blending and depth writes are the caller's to set, as both the opaque and the blended stage
  // come through here.
  const ShaderProgram* found = ProgramFor(material, gpu.flatFaces());
  if (!found) return;
  const ShaderProgram& program = *found;
  program.Use();
  SetCamera(program, view, model);
  if (program.Has("uToLight")) {
    // The uniform points towards the light, hence the minus. The direction must not be zero, or it
    // cannot be normalised.
    program.Set("uToLight", -glm::normalize(lighting.direction));
    program.Set("uLightColor", Vec3(lighting.color));
    program.Set("uAmbient", Vec3(lighting.ambient));
  }
  BindMaterial(program, material, textures_);
  // IsCoat goes first so that asking for the coat program does not build it for other materials.
  // The comparison then rules out a coat material that fell back to a mesh program.
  if (IsCoat(material) && &program == programs_.coat()) {
    program.Set("uModel", model);
    program.Set("uCameraPosition", view.position);
    BindCoat(program, material, textures_);
  }
  FrontFaceFor(model);
  gpu.Draw();
}

void ScenePass::DrawBlended(Renderer& renderer, const CameraView& view, const Lighting& lighting, FrameStats& stats) {
  const Material& material = MaterialOf(renderer);
  // Clearing keeps the vectors' capacity, so renderers drawn one after another reuse the memory.
  geometry_.Clear();
  if (auto* trail = dynamic_cast<TrailRenderer*>(&renderer)) {
    AppendColored(trail->BuildGeometry(view.position), geometry_);
    ++stats.trails;
  } else if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) {
    AppendColored(line->BuildGeometry(view.position), geometry_);
    ++stats.lines;
  } else if (auto* particles = dynamic_cast<ParticleSystem*>(&renderer)) {
    AppendColored(particles->BuildGeometry(view.right, view.up), geometry_);
    ++stats.particles;
  } else if (const Mesh* mesh = MeshOf(renderer)) {
    if (const GpuMesh* gpu = meshes_.Get(*mesh))
      DrawMesh(*gpu, renderer.node().localToWorld(), material, view, lighting);
    ++stats.meshes;
    // Meshes have buffers of their own and must not go on to DrawGeometry.
    return;
  } else {
    return;
  }
  DrawGeometry(material, view);
}

void ScenePass::DrawGeometry(const Material& material, const CameraView& view) {
  // Leaves before any state is touched, for instance when a trail has no segments yet.
  if (geometry_.indices.empty()) return;
  // Ribbons and particles are flat and seen from either side; they carry no
  // normals to light, so every shader draws them unlit.
  glDisable(GL_CULL_FACE);
  const ShaderProgram* unlit = programs_.Mesh(MeshLighting::Unlit, IsTextured(material));
  if (!unlit) return;
  const ShaderProgram& program = *unlit;
  program.Use();
  // With an identity model, the vertices have to be in world space already.
  SetCamera(program, view, Mat4(1.0f));
  BindMaterial(program, material, textures_);
  // One mesh serves all such renderers, so each upload must be drawn before the next replaces it.
  dynamic_.Upload(geometry_.vertices, geometry_.indices, true);
  dynamic_.Draw();
  glEnable(GL_CULL_FACE);
}

bool ScenePass::DrawOutline(const Outline& outline, const CameraView& view) {
  struct Part {
    const Mesh* mesh;
    Mat4 model;
  };
  std::vector<Part> parts;
  for (Renderer* renderer : outline.OutlinedRenderers())
    if (const Mesh* mesh = MeshOf(*renderer)) parts.push_back({mesh, renderer->node().localToWorld()});
  if (parts.empty()) return false;

  const OutlinePasses passes = PassesFor(outline.OutlineMode);
  const ShaderProgram* outlined = programs_.outline();
  if (!outlined) return false;
  const ShaderProgram& program = *outlined;
  program.Use();
  program.Set("uViewProjection", view.projection * view.view);
  // A collapsed viewport still gives the shader a size of at least 1.
  program.Set("uViewportSize", Vec2(std::max(view.viewport.width, 1.0f), std::max(view.viewport.height, 1.0f)));

  // Each outline masks only itself.
  glEnable(GL_SCISSOR_TEST);
  // glClear ignores the viewport but obeys the scissor box, so this keeps the clear inside this
  // camera's area.
  glScissor(static_cast<GLint>(view.viewport.x), static_cast<GLint>(view.viewport.y),
            static_cast<GLsizei>(view.viewport.width), static_cast<GLsizei>(view.viewport.height));
  // glClear also obeys the stencil mask, so all bits are opened first.
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_STENCIL_TEST);

  // The mask draw changes only the stencil; colour and depth stay as the opaque meshes left them.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glDepthFunc(passes.maskDepth);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  // Writes 1 only where the depth test passes, so maskDepth decides whether hidden pixels are
  // marked.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glCullFace(GL_BACK);
  // Reset for each outline, because the previous one left its hull width in the uniform.
  program.Set("uOutlineWidth", 0.0f);
  // All parts are masked before any hull is drawn, so one part's hull stays off the marked pixels
  // of another.
  for (const Part& part : parts)
    if (const GpuMesh* gpu = meshes_.Get(*part.mesh)) {
      SetCamera(program, view, part.model);
      FrontFaceFor(part.model);
      gpu->Draw();
    }

  // Alpha stays masked, so the outline leaves the framebuffer's alpha unchanged.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(passes.hullDepth);
  // Passes where the stencil is not 1, which is outside the mask.
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glCullFace(GL_FRONT);
  program.Set("uColor", outline.OutlineColor);
  // A negative width counts as 0, which keeps the hull from shrinking into the mesh.
  program.Set("uOutlineWidth", passes.width ? std::max(outline.OutlineWidth, 0.0f) : 0.0f);
  for (const Part& part : parts)
    if (const GpuMesh* gpu = meshes_.GetHull(*part.mesh)) {
      SetCamera(program, view, part.model);
      FrontFaceFor(part.model);
      gpu->Draw();
    }

  // Puts back the state Draw set at its start, which the next outline and the blended stage build
  // on. The blend function is left changed, as Draw sets its own afterwards.
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  return true;
}

}  // namespace engine::gl
