/*
 * Switches a rectangle between two placements. OnCreate must record the laid-out one before its
 * first Fit, which may overwrite it; later calls write only when the choice changes.
 */
#include "engine/ui/wide_placement.h"

#include "engine/core/screen.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/safe_area.h"

namespace engine {

void WidePlacement::OnCreate() {
  // A SafeArea that already moved the rectangle in knows where it was placed.
  if (const SafeArea* safeArea = object().Find<SafeArea>()) {
    placedPosition_ = safeArea->placedPosition();
    placedSize_ = safeArea->placedSize();
  } else if (const RectNode* rect = object().Find<RectNode>()) {
    placedPosition_ = rect->anchoredPosition();
    placedSize_ = rect->sizeOffset();
  }
  Fit();
}

void WidePlacement::OnUpdate() { Fit(); }

void WidePlacement::Fit() {
  RectNode* rect = object().Find<RectNode>();
  if (!rect) return;
  // At minAspect 2, a 2400 x 1080 screen is wide, since 2400 >= 2160.
  const bool isWide = static_cast<float>(Screen::width()) >= minAspect * static_cast<float>(Screen::height());
  const Shown want = isWide ? Shown::Wide : Shown::Placed;
  // shown_ starts as None, so the first Fit with a RectNode gets past this.
  if (want == shown_) return;
  shown_ = want;
  const Vec2 position = isWide ? anchoredPosition : placedPosition_;
  const Vec2 size = isWide ? sizeOffset : placedSize_;
  if (SafeArea* safeArea = object().Find<SafeArea>()) {
    safeArea->Place(position, size);
    return;
  }
  rect->anchoredPosition(position);
  rect->sizeOffset(size);
}

}  // namespace engine
