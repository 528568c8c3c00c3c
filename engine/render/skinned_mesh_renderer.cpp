/*
 * Keeps blend shape weights beside a mesh and bakes the two into a plain mesh on request. Changes
 * of mesh or weight raise the pose revision, while baking only reads. The weight list may be
 * shorter or longer than the mesh's shape count, so BakeMesh reads it through GetBlendShapeWeight,
 * which covers both cases.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

// The weights stay as they are: one set at index 2 applies to shape 2 of the new mesh, or lies
// unused if there is none. The revision rises even when the same mesh is given again.
void SkinnedMeshRenderer::mesh(const Mesh* mesh) {
  mesh_ = mesh;
  ++poseRevision_;
}

// Without a mesh the shape count is 0, so every index is refused, and a refused call leaves the
// revision alone.
void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= blendShapeCount()) {
    Log::Error(
        fmt::format("SkinnedMeshRenderer.SetBlendShapeWeight: blend shape index {} is out of range for {} shapes",
                    index, blendShapeCount()));
    return;
  }
  // Grows only as far as needed: index 3 on an empty list makes four entries, the first three 0.
  // It never shrinks the list.
  if (weights_.size() <= static_cast<std::size_t>(index)) weights_.resize(static_cast<std::size_t>(index) + 1, 0.0f);
  weights_[static_cast<std::size_t>(index)] = weight;
  ++poseRevision_;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= blendShapeCount() || static_cast<std::size_t>(index) >= weights_.size()) return 0.0f;
  return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  if (!mesh_) {
    out.Clear();
    return;
  }
  std::vector<Vec3> positions = mesh_->vertices();
  std::vector<Vec3> normals = mesh_->normals();
  bool normalsMoved = false;
  for (int s = 0; s < blendShapeCount(); ++s) {
    // A weight of 50 becomes 0.5, so an offset of (0, 2, 0) moves its vertex by (0, 1, 0).
    const float weight = GetBlendShapeWeight(s) / 100.0f;
    if (weight == 0.0f) continue;
    const BlendShape& shape = *mesh_->GetBlendShape(s);
    // Offsets are read by vertex index, so a shape needs one for each vertex of the mesh.
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] += shape.deltaVertices[i] * weight;
    if (!shape.deltaNormals.empty() && normals.size() == positions.size()) {
      for (std::size_t i = 0; i < normals.size(); ++i) normals[i] += shape.deltaNormals[i] * weight;
      normalsMoved = true;
    }
  }
  // Done once after all shapes are summed, since renormalising between shapes would make the
  // result depend on their order. Offsets that cancel a normal out give kUp instead of a division
  // by zero.
  if (normalsMoved)
    for (Vec3& n : normals) {
      const float length = glm::length(n);
      n = length > 1e-12f ? n / length : kUp;
    }
  // Copied before `out` is cleared, in case it is the mesh itself.
  std::string name = mesh_->name();
  std::vector<Vec2> uv = mesh_->uv();
  std::vector<Color> colours = mesh_->colors();
  std::vector<std::uint32_t> triangles = mesh_->triangles();
  out.Clear();
  out.name(std::move(name));
  out.vertices(std::move(positions));
  out.normals(std::move(normals));
  out.uv(std::move(uv));
  out.colors(std::move(colours));
  out.triangles(std::move(triangles));
}

}  // namespace engine
