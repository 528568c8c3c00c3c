#pragma once
// An outline around an object's meshes, switched on and off by enabling the
// component. The backend draws, for every MeshRenderer and
// SkinnedMeshRenderer of the object and its descendants, a hull: the mesh
// pushed out along OutlineNormals by OutlineWidth pixels on screen, back
// faces only, in OutlineColor, so it shows as a rim around the mesh.
// OutlineMode says which parts of the rim show.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {

class Mesh;
class Renderer;

class Outline : public Component {
public:
  enum class Mode {
    OutlineAll,            // the rim, in front of and behind other geometry
    OutlineVisible,        // only where the object itself is not hidden
    OutlineHidden,         // only where other geometry hides the object
    OutlineAndSilhouette,  // the rim, and the hidden parts filled in OutlineColor
    SilhouetteOnly,        // only the hidden parts, filled
  };

  Mode OutlineMode = Mode::OutlineAll;
  Color OutlineColor{1.0f};
  // Pixels on screen; negative counts as 0.
  float OutlineWidth = 2.0f;

  template <class V>
  void Fields(V& v) {
    v("outlineMode", OutlineMode);
    v("outlineColor", OutlineColor);
    v("outlineWidth", OutlineWidth);
  }

  // The visible mesh renderers (plain and skinned) of this object and its
  // descendants, in depth-first order.
  std::vector<Renderer*> OutlinedRenderers() const;

  void OnCreate() override;
};

// Per-vertex directions to push the hull along: the vertex normals averaged
// over every vertex at the same position, so split vertices (a cube's
// corners, a seam) move together and the hull has no cracks.
std::vector<Vec3> OutlineNormals(const Mesh& mesh);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Outline::Mode, OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette,
                  SilhouetteOnly);
