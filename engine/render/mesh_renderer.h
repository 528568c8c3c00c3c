#pragma once
// Draws a mesh at its node with a material. The mesh is not owned: content
// meshes and the built-in shapes outlive every renderer; a mesh made at run
// time must outlive the renderers that draw it.

#include "engine/render/bounds.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
  const Mesh* mesh = nullptr;

  template <class V>
  void Fields(V& v) {
    v("mesh", mesh);
    MaterialField(v);
  }

  // The world-space box around the mesh as placed by the node; zero size at
  // the node's position without a mesh.
  Bounds bounds() const;
};

// The world-space box around `local` carried by `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld);

}  // namespace engine
