/*
 * Collects the renderers an outline applies to, and computes hull directions that agree where
 * vertices share a position.
 */
#include "engine/render/outline.h"

#include <map>
#include <tuple>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

std::vector<Renderer*> Outline::OutlinedRenderers() const {
  std::vector<Renderer*> out;
  // A particle system is a Renderer too; the casts leave it out.
  for (Renderer* r : object().FindAllInChildren<Renderer>())
    if (r->isVisible() && (dynamic_cast<MeshRenderer*>(r) || dynamic_cast<SkinnedMeshRenderer*>(r))) out.push_back(r);
  return out;
}

void Outline::OnCreate() { RenderSystem::Of(world()).Add(*this); }

std::vector<Vec3> OutlineNormals(const Mesh& mesh) {
  const auto& vertices = mesh.vertices();
  const auto& normals = mesh.normals();
  std::vector<Vec3> out(vertices.size(), kUp);
  if (normals.size() != vertices.size()) return out;
  using Key = std::tuple<float, float, float>;
  // Keys compare exactly, so vertices that are merely close keep separate sums.
  std::map<Key, Vec3> sums;
  for (std::size_t i = 0; i < vertices.size(); ++i)
    sums.try_emplace({vertices[i].x, vertices[i].y, vertices[i].z}, Vec3(0.0f)).first->second += normals[i];
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3 sum = sums.at({vertices[i].x, vertices[i].y, vertices[i].z});
    const float length = glm::length(sum);
    // Opposite normals, as on the two sides of a flat sheet, can cancel out; the vertex then keeps
    // its own normal instead of dividing by zero.
    out[i] = length > 1e-12f ? sum / length : normals[i];
  }
  return out;
}

}  // namespace engine
