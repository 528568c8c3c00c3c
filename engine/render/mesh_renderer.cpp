/*
 * Finds a mesh's world-space box by transforming the corners of its local box, which may be looser
 * than the mesh itself.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld) {
  const Vec3 lo = local.min(), hi = local.max();
  Bounds out;
  // Each bit picks one axis: corner 5 (binary 101) is hi.x, lo.y, hi.z.
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const Vec3 world = Vec3(localToWorld * Vec4(p, 1.0f));
    // The first corner starts the box, so the world origin is not drawn into it.
    if (corner == 0)
      out = {world, Vec3(0.0f)};
    else
      out.Encapsulate(world);
  }
  return out;
}

Bounds MeshRenderer::bounds() const {
  if (!mesh) return {node().position(), Vec3(0.0f)};
  return TransformBounds(mesh->bounds(), node().localToWorld());
}

}  // namespace engine
