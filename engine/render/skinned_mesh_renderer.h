#pragma once
// A mesh with blend shapes whose weights change at run time. A weight is a
// percentage: at 100 a shape's offsets are added in full, at 0 not at all;
// values outside 0..100 are kept and extrapolate. Weights of shapes never
// set are 0.
//
// The pose drawn is the mesh with every weighted shape added (BakeMesh).

#include <cstdint>
#include <vector>

#include "engine/core/instance_id.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
  template <class V>
  void Fields(V& v) {
    v("mesh", mesh_);
    v("blendShapeWeights", weights_);
    MaterialField(v);
  }

  const Mesh* mesh() const { return mesh_; }
  // Weights are kept by index.
  void mesh(const Mesh* mesh);

  // 0 without a mesh.
  int blendShapeCount() const { return mesh_ ? mesh_->blendShapeCount() : 0; }
  // An index the mesh has no shape for is refused with an error logged.
  void SetBlendShapeWeight(int index, float weight);
  // 0 for an index the mesh has no shape for.
  float GetBlendShapeWeight(int index) const;

  // Replaces `out` with the current pose: the mesh's vertices with every
  // weighted shape's offsets added (normals likewise, renormalised), its
  // uvs, colours and triangles, and no blend shapes. Without a mesh `out` is
  // emptied.
  void BakeMesh(Mesh& out) const;

  // The box around the unposed mesh in the node's space.
  Bounds localBounds() const { return mesh_ ? mesh_->bounds() : Bounds{}; }

  // Raised by every weight change, so a backend re-bakes only when it moved.
  std::uint64_t poseRevision() const { return poseRevision_; }
  // Unique to this renderer for the run (see instance_id.h).
  std::uint64_t instanceId() const { return instanceId_.value(); }

private:
  const Mesh* mesh_ = nullptr;
  std::vector<float> weights_;
  std::uint64_t poseRevision_ = 0;
  InstanceId instanceId_;
};

}  // namespace engine
