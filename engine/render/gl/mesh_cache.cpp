/*
 * Turns CPU meshes into GPU buffers and bakes skinned poses, redoing either only when its
 * fingerprint changes. Get and GetHull share Upload but use separate caches, since one mesh needs
 * two vertex buffers with different normals. Posed returns a CPU mesh that still has to go through
 * Get or GetHull, so a new pose passes through two caches: first the bake, then the upload.
 */
#include "engine/render/gl/mesh_cache.h"

#include "engine/render/outline.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine::gl {

std::vector<Vertex> InterleaveVertices(const Mesh& mesh, const std::vector<Vec3>* normalsOverride) {
  const auto count = static_cast<std::size_t>(mesh.vertexCount());
  std::vector<Vertex> out(count);
  const auto& positions = mesh.vertices();
  const auto& normals = normalsOverride && normalsOverride->size() == count ? *normalsOverride : mesh.normals();
  const auto& uvs = mesh.uv();
  const auto& colors = mesh.colors();
  for (std::size_t i = 0; i < count; ++i) {
    out[i].position = positions[i];
    // An array that does not have one entry per vertex is skipped whole, leaving the defaults of
    // Vertex.
    if (normals.size() == count) out[i].normal = normals[i];
    if (uvs.size() == count) out[i].uv = uvs[i];
    if (colors.size() == count) out[i].color = colors[i];
  }
  return out;
}

MeshCache::Fingerprint MeshCache::FingerprintOf(const Mesh& mesh) {
  Fingerprint f;
  f.instance = mesh.instanceId();
  f.revision = mesh.revision();
  f.vertices = mesh.vertexCount();
  f.triangles = mesh.triangleCount();
  f.bounds = mesh.bounds();
  f.name = mesh.name();
  return f;
}

const GpuMesh* MeshCache::Upload(ResourceCache<Mesh, GpuMesh, Fingerprint>& cache, const Mesh& mesh, bool hull) {
  // Tested before Lookup, so an empty mesh makes no entry.
  if (mesh.triangleCount() == 0) return nullptr;
  bool fresh = false;
  // Lookup stores the new fingerprint at once and reports a change only that one time, so the
  // upload has to follow here.
  auto& entry = cache.Lookup(&mesh, FingerprintOf(mesh), fresh);
  if (fresh) {
    if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
    if (hull) {
      const std::vector<Vec3> normals = OutlineNormals(mesh);
      entry.gpu->Upload(InterleaveVertices(mesh, &normals), mesh.triangles());
    } else {
      entry.gpu->Upload(InterleaveVertices(mesh), mesh.triangles());
    }
    ++uploads_;
  }
  return entry.gpu.get();
}

const GpuMesh* MeshCache::Get(const Mesh& mesh) { return Upload(meshes_, mesh, false); }

const GpuMesh* MeshCache::GetHull(const Mesh& mesh) { return Upload(hulls_, mesh, true); }

const Mesh* MeshCache::Posed(const SkinnedMeshRenderer& renderer) {
  const Mesh* mesh = renderer.mesh();
  if (!mesh || renderer.poseRevision() == 0) return mesh;
  Fingerprint f = FingerprintOf(*mesh);
  f.source = mesh;
  // The entry is keyed by renderer, so a swapped mesh, an edited mesh or a new pose must each show
  // in the fingerprint.
  f.pose = renderer.poseRevision();
  f.renderer = renderer.instanceId();
  bool fresh = false;
  auto& entry = poses_.Lookup(&renderer, f, fresh);
  if (fresh) {
    // Later bakes reuse this Mesh, so its address, the key in the other two caches, stays the
    // same.
    if (!entry.gpu) entry.gpu = std::make_unique<Mesh>();
    renderer.BakeMesh(*entry.gpu);
  }
  return entry.gpu.get();
}

}  // namespace engine::gl
