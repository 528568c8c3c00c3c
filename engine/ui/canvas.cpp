/*
 * Works out scale, event camera and drawing order for canvases that may be nested. The outermost
 * canvas decides for those inside it, and only it yields quads. BuildDrawList refills a member and
 * returns a reference to it, so a later call replaces what an earlier caller still holds.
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
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  // Written as negated comparisons so that NaN is turned away along with zero and negatives,
  // before the divisions below.
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
  // The smaller ratio wins so the whole reference area fits: 1000 x 500 on a 2000 x 750 screen
  // gives min(2, 1.5) = 1.5.
  if (uiScaleMode == ScaleMode::FitReferenceInScreen)
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
  // Blending logarithms treats doubling and halving as equal steps. Ratios of 4 and 1 with match
  // 0.5 give logs 2 and 0, so the scale is 2^1 = 2, where a plain average would give 2.5.
  const float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnCreate() { EnsureRectNode(object()); }

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* found = this;
  // The walk doesn't stop at the first canvas found, so the outermost ancestor wins.
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (const auto* c = o->Find<Canvas>()) found = c;
  return const_cast<Canvas*>(found);
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode != RenderMode::WorldSpace) return nullptr;
  if (Camera* c = root->worldCamera.get()) return c;
  return Camera::main(world());
}

const std::vector<UiQuad>& Canvas::BuildDrawList() {
  drawList_.clear();
  if (!isRootCanvas() || !isActiveAndEnabled()) return drawList_;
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
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
    const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
    // Overlays sort after all other canvases whatever their sortingOrder: an overlay at 0 still
    // follows a world-space canvas at 10. Within each group the lower order comes first, and the
    // stable sort leaves ties as they were found.
    if (aOverlay != bOverlay) return !aOverlay;
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

}  // namespace engine
