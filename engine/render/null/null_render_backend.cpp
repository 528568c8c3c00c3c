/*
 * Counts frames and overwrites the three list sizes on each draw.
 */
#include "engine/render/null/null_render_backend.h"

namespace engine {

void NullRenderBackend::Draw(const DrawList& list) {
  ++frames_;
  cameras_ = list.cameras.size();
  renderers_ = list.renderers.size();
  outlines_ = list.outlines.size();
}

}  // namespace engine
