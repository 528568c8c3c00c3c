/*
 * Walks the tree depth first from the root canvas. The clip is passed by value, so a ClipRect
 * narrows its own object and descendants but leaves siblings alone.
 */
#include "engine/ui/ui_traversal.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/clip_rect.h"
#include "engine/ui/drawable.h"
#include "engine/ui/rect_node.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet give size 0, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(const SceneObject& object, const Canvas& root, bool clipped, Rect clip, std::vector<VisibleDrawable>& out) {
  if (!object.activeInTree()) return;
  // Only canvases below the root are tested; the root's own enabled state is left to the caller.
  if (const auto* nested = object.Find<Canvas>(); nested && nested != &root && !nested->enabled()) return;
  if (const auto* mask = object.Find<ClipRect>(); mask && mask->enabled()) {
    if (const auto* rt = object.Find<RectNode>()) {
      const Rect own = rt->screenRect();
      clip = clipped ? Intersect(clip, own) : own;
      clipped = true;
    }
  }
  for (const auto& c : object.components())
    if (auto* g = dynamic_cast<Drawable*>(c.get()); g && g->alive() && g->running()) out.push_back({g, clipped, clip});
  // Children come after the object's own components and so draw over them.
  for (const SceneNode* child : object.node().children()) Visit(child->object(), root, clipped, clip, out);
}

}  // namespace

std::vector<VisibleDrawable> CollectDrawables(const Canvas& root) {
  std::vector<VisibleDrawable> out;
  Visit(root.object(), root, false, Rect{}, out);
  return out;
}

}  // namespace engine
