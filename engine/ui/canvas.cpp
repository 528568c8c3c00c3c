/*
 * Works out a canvas's scale, root and event camera, and gathers what it draws. Nested canvases
 * defer to their outermost ancestor for scale and camera, and only that root yields a draw list.
 * CanvasesInDrawOrder sorts the running roots, back to front.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/drawable.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_traversal.h"

namespace engine {

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  if (placement == CanvasPlacement::World) return 1.0f;
  if (scaling == CanvasScaling::FixedPixels) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  // Written as negated comparisons so that NaN is refused too, before the divisions below.
  if (!(designSize.x > 0.0f) || !(designSize.y > 0.0f)) return 1.0f;
  if (scaling == CanvasScaling::FitDesignInScreen)
    return std::min(static_cast<float>(Screen::width()) / designSize.x,
                    static_cast<float>(Screen::height()) / designSize.y);
  const float logWidth = std::log2(static_cast<float>(Screen::width()) / designSize.x);
  const float logHeight = std::log2(static_cast<float>(Screen::height()) / designSize.y);
  // Blending logarithms balances opposite ratios: with width at 2 times the design, height at 0.5
  // and a match of 0.5, the logs 1 and -1 give a scale of 1, where a plain average would give
  // 1.25.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnCreate() { EnsureRectNode(object()); }

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Climbs all the way up instead of stopping at the first canvas, so the outermost one wins; with
// none above, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
  const Canvas* found = this;
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (const auto* c = o->Find<Canvas>()) found = c;
  return const_cast<Canvas*>(found);
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->placement != CanvasPlacement::World) return nullptr;
  if (Camera* c = root->camera.get()) return c;
  return Camera::main(world());
}

// The returned reference is to a member that the next call clears and refills, so copy it to keep
// it.
const std::vector<UiQuad>& Canvas::BuildDrawList() {
  drawList_.clear();
  if (!isRootCanvas() || !running()) return drawList_;
  UiDrawContext context;
  context.canvas = this;
  for (const VisibleDrawable& v : CollectDrawables(*this)) {
    context.clipped = v.clipped;
    context.clipRect = v.clipRect;
    v.drawable->AppendQuads(context, drawList_);
  }
  return drawList_;
}

std::vector<Canvas*> CanvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.FindAll<Canvas>())
    if (c->running() && c->isRootCanvas()) roots.push_back(c);
  // Overlays come after world canvases whatever their drawOrder: a world canvas at 10 still
  // precedes an overlay at 0. Stable sorting keeps ties in the order FindAll gave.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->placement == CanvasPlacement::Overlay;
    const bool bOverlay = b->placement == CanvasPlacement::Overlay;
    if (aOverlay != bOverlay) return !aOverlay;
    return a->drawOrder < b->drawOrder;
  });
  return roots;
}

}  // namespace engine
