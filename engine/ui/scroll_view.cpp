/*
 * Scrolls by computing in the viewport's local units: Bounds gives the content's box there, and
 * the normalized position, the clamping and the drag are worked out from it. MoveContent turns the
 * resulting distance into a change of the content's anchoredPosition. Code that moves the content
 * reads the normalized position first, then moves, and passes the old value to NotifyIfMoved,
 * which runs onValueChanged on a difference. While a drag is on, the wheel and the clamping in
 * OnUpdate are suspended.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollView::OnCreate() { EnsureRectNode(object()); }

const RectNode* ScrollView::View() const {
  if (const RectNode* v = viewport.get()) return v;
  return object().Find<RectNode>();
}

bool ScrollView::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  const RectNode* c = content.get();
  const RectNode* v = View();
  if (!c || !v) return false;
  viewBounds = v->rect();
  const Mat4 toView = v->node().worldToLocal();
  Vec2 lo{0.0f};
  Vec2 hi{0.0f};
  bool first = true;
  // The content may be scaled or turned against the viewport, so its box is grown from the
  // transformed corners. The first corner seeds the box; starting from zero would always include
  // the origin.
  for (const Vec3& corner : c->GetWorldCorners()) {
    const Vec2 p = Vec2(toView * Vec4(corner, 1.0f));
    lo = first ? p : glm::min(lo, p);
    hi = first ? p : glm::max(hi, p);
    first = false;
  }
  contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

float ScrollView::NormalizedPosition(int axis) const {
  Rect c;
  Rect v;
  if (!Bounds(c, v)) return axis == 1 ? 1.0f : 0.0f;
  const float excess = c.size()[axis] - v.size()[axis];
  // Content that fits sits at the top (and left).
  if (!(excess > 0.0f)) return axis == 1 ? 1.0f : 0.0f;
  // With content 300 high in a view of 100 the excess is 200. Content whose bottom is 200 below
  // the view's bottom has its top at the view's top and gives 1; with the bottoms level it gives
  // 0.
  return std::clamp((v.position()[axis] - c.position()[axis]) / excess, 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(int axis, float value) {
  if (std::isnan(value)) return;
  value = std::clamp(value, 0.0f, 1.0f);
  movedByPointer_ = false;
  Rect c;
  Rect v;
  if (!Bounds(c, v)) return;
  const Vec2 before = normalizedPosition();
  const float excess = c.size()[axis] - v.size()[axis];
  if (excess > 0.0f) {
    Vec2 delta{0.0f};
    // The inverse of NormalizedPosition: with excess 200 and the view starting at 0, a value of
    // 0.25 puts the content's low edge at -50.
    delta[axis] = (v.position()[axis] - value * excess) - c.position()[axis];
    MoveContent(delta);
  }
  // Clamp skips an axis whose flag is off, though the move above works on either axis.
  Clamp();
  NotifyIfMoved(before);
}

void ScrollView::MoveContent(Vec2 delta) {
  RectNode* c = content.get();
  const RectNode* v = View();
  if (!c || !v || delta == Vec2(0.0f)) return;
  // The zero w makes this a direction, so the translations of the viewport and of the content's
  // parent drop out and only rotation and scale act on the distance.
  const Vec3 world = Vec3(v->node().localToWorld() * Vec4(delta, 0.0f, 0.0f));
  const SceneNode* parent = c->node().parent();
  const Vec2 local = parent ? Vec2(parent->worldToLocal() * Vec4(world, 0.0f)) : Vec2(world);
  c->anchoredPosition(c->anchoredPosition() + local);
}

Vec2 ScrollView::ClampOffset() const {
  Rect c;
  Rect v;
  Vec2 offset{0.0f};
  if (!Bounds(c, v)) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    const float cMin = c.position()[axis];
    const float cMax = cMin + c.size()[axis];
    const float vMin = v.position()[axis];
    const float vMax = vMin + v.size()[axis];
    // Content that fits is aligned to the top or left. Larger content can leave a gap at one edge
    // only, and that gap is closed: a view of 0..100 with content at -250..50 gives +50.
    if (c.size()[axis] <= v.size()[axis])
      offset[axis] = axis == 1 ? vMax - cMax : vMin - cMin;
    else if (cMax < vMax)
      offset[axis] = vMax - cMax;
    else if (cMin > vMin)
      offset[axis] = vMin - cMin;
  }
  return offset;
}

void ScrollView::Clamp() { MoveContent(ClampOffset()); }

void ScrollView::NotifyIfMoved(Vec2 before) {
  const Vec2 after = normalizedPosition();
  if (after != before) onValueChanged.Invoke(after);
}

void ScrollView::OnUpdate() {
  if (dragging_) return;
  const Vec2 offset = ClampOffset();
  // Tiny remainders of rounding are ignored, so content at rest is not moved again every frame.
  if (std::abs(offset.x) < 1e-4f && std::abs(offset.y) < 1e-4f) return;
  const Vec2 before = normalizedPosition();
  MoveContent(offset);
  NotifyIfMoved(before);
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  const RectNode* v = View();
  RectNode* c = content.get();
  if (!v || !c || !running()) return;
  // From the press, so the content follows the pointer from where it went
  // down, not from where the drag threshold was passed.
  const auto local = v->ScreenPointToLocalPoint(event.pressPosition);
  if (!local) return;
  dragging_ = true;
  dragStartPointer_ = *local;
  Rect cb;
  Rect vb;
  // Bounds succeeds here, since the content and the view were both found above.
  Bounds(cb, vb);
  dragStartContent_ = cb.position();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!dragging_) return;
  const RectNode* v = View();
  if (!v) return;
  const auto local = v->ScreenPointToLocalPoint(event.position);
  Rect c;
  Rect vb;
  if (!local || !Bounds(c, vb)) return;
  const Vec2 before = normalizedPosition();
  // Measured from the start of the drag, not from the last event, so what Clamp takes away does
  // not build up: after overshooting an edge, the content moves again once the pointer is back
  // where it reached that edge.
  Vec2 target = dragStartContent_ + (*local - dragStartPointer_);
  if (!horizontal) target.x = c.x;
  if (!vertical) target.y = c.y;
  MoveContent(target - c.position());
  Clamp();
  movedByPointer_ = true;
  NotifyIfMoved(before);
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnScroll(const PointerEvent& event) {
  // The next OnDrag would undo a wheel move anyway, as it places the content from the drag's
  // start.
  if (dragging_) return;
  // The wheel turned away from the user shows what is above: the content
  // goes down. Turned right, it shows what is to the right.
  const Vec2 delta{horizontal ? -event.scrollDelta.x * scrollSensitivity : 0.0f,
                   vertical ? -event.scrollDelta.y * scrollSensitivity : 0.0f};
  const Vec2 before = normalizedPosition();
  MoveContent(delta);
  Clamp();
  movedByPointer_ = true;
  NotifyIfMoved(before);
}

}  // namespace engine
