/*
 * Moves the edges of a rectangle that are anchored to its parent's edges in by the screen insets.
 * OnCreate stores the placement without insets, and Fit computes from that stored placement rather
 * than from the current one, so repeated fits do not add up. Fit runs on every update but writes
 * to the rectangle only after the insets or the canvas scale have changed.
 */
#include "engine/ui/safe_area.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace engine {
namespace {

// How far the low and high edge of one axis move towards +, in canvas units.
Vec2 EdgeMoves(float anchorLow, float anchorHigh, float lowInset, float highInset) {
  if (anchorHigh <= 0.0f) return {lowInset, lowInset};     // hangs on the low side
  if (anchorLow >= 1.0f) return {-highInset, -highInset};  // hangs on the high side
  // Stretched from 0 to 1 with insets 40 and 20 this gives {40, -20}; anchored at 0.5 it gives {0,
  // 0}.
  return {anchorLow <= 0.0f ? lowInset : 0.0f, anchorHigh >= 1.0f ? -highInset : 0.0f};
}

}  // namespace

void SafeArea::OnCreate() {
  TakePlacement();
  Fit();
}

void SafeArea::TakePlacement() {
  if (placed_) return;
  if (const RectNode* rect = object().Find<RectNode>()) {
    placedPosition_ = rect->anchoredPosition();
    placedSize_ = rect->sizeOffset();
    placed_ = true;
  }
}

Vec2 SafeArea::placedPosition() const {
  const RectNode* rect = placed_ ? nullptr : object().Find<RectNode>();
  return rect ? rect->anchoredPosition() : placedPosition_;
}

Vec2 SafeArea::placedSize() const {
  const RectNode* rect = placed_ ? nullptr : object().Find<RectNode>();
  return rect ? rect->sizeOffset() : placedSize_;
}

void SafeArea::OnUpdate() { Fit(); }

void SafeArea::Place(Vec2 anchoredPosition, Vec2 sizeOffset) {
  placed_ = true;
  placedPosition_ = anchoredPosition;
  placedSize_ = sizeOffset;
  appliedScale_ = 0.0f;  // fits again whatever the insets
  Fit();
}

void SafeArea::Fit() {
  RectNode* rect = object().Find<RectNode>();
  if (!rect) return;
  const Canvas* canvas = rect->rootCanvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const ScreenInsets& insets = Screen::safeAreaInsets();
  // appliedScale_ starts at 0, which no accepted scale equals, so the first fit goes through even
  // with zero insets.
  if (scale <= 0.0f || (insets == applied_ && scale == appliedScale_)) return;
  applied_ = insets;
  appliedScale_ = scale;

  const Anchors anchors = rect->anchors();
  const Vec2 x = EdgeMoves(anchors.min.x, anchors.max.x, insets.left / scale, insets.right / scale);
  const Vec2 y = EdgeMoves(anchors.min.y, anchors.max.y, insets.bottom / scale, insets.top / scale);
  const Vec2 low(x[0], y[0]), high(x[1], y[1]);
  const Vec2 pivot = rect->pivot();
  // With moves 40 and -20 and pivot 0.5, the size changes by -60 and the position by 20 - 10 = 10.
  rect->sizeOffset(placedSize_ + (high - low));
  rect->anchoredPosition(placedPosition_ + low * (Vec2(1.0f) - pivot) + high * pivot);
}

}  // namespace engine
