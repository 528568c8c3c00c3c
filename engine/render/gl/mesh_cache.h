#pragma once
// GPU buffers for engine::Mesh, uploaded when the mesh's revision moves;
// beside each, on demand, the outline hull's buffers (the same triangles
// with OutlineNormals in place of the normals). A skinned renderer's pose
// is baked on the CPU when its pose revision moves and cached the same way.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/gl/resource_cache.h"
#include "engine/render/mesh.h"

namespace engine {
class SkinnedMeshRenderer;
}  // namespace engine

namespace engine::gl {

// The mesh's arrays interleaved; missing normals read -z (towards a camera
// looking along +z), missing uvs 0, missing colours white. `normals`, when
// given with one entry per vertex, replaces the mesh's normals.
std::vector<Vertex> InterleaveVertices(const Mesh& mesh, const std::vector<Vec3>* normals = nullptr);

class MeshCache {
public:
  // Needs a current context while it lives.
  MeshCache() = default;

  // nullptr for a mesh without triangles.
  const GpuMesh* Get(const Mesh& mesh);
  const GpuMesh* GetHull(const Mesh& mesh);
  // The renderer's current pose: its shared mesh while no weight was ever
  // set, otherwise the baked pose. nullptr without a mesh.
  const Mesh* Posed(const SkinnedMeshRenderer& renderer);

  void EndFrame() {
    meshes_.EndFrame();
    hulls_.EndFrame();
    poses_.EndFrame();
  }
  std::size_t size() const { return meshes_.size() + hulls_.size() + poses_.size(); }
  // Uploads of meshes and hulls since the cache was made.
  std::uint64_t uploads() const { return uploads_; }

private:
  struct Fingerprint {
    std::uint64_t instance = 0;
    std::uint64_t revision = 0;
    int vertices = 0;
    int triangles = 0;
    Bounds bounds;
    std::string name;
    const Mesh* source = nullptr;
    std::uint64_t pose = 0;
    std::uint64_t renderer = 0;
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
  };
  static Fingerprint FingerprintOf(const Mesh& mesh);
  const GpuMesh* Upload(ResourceCache<Mesh, GpuMesh, Fingerprint>& cache, const Mesh& mesh, bool hull);

  ResourceCache<Mesh, GpuMesh, Fingerprint> meshes_;
  ResourceCache<Mesh, GpuMesh, Fingerprint> hulls_;
  ResourceCache<SkinnedMeshRenderer, Mesh, Fingerprint> poses_;
  std::uint64_t uploads_ = 0;
};

}  // namespace engine::gl
