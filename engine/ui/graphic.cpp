/*
 * Ties a graphic to the RectTransform beside it: the default pointer test asks that rectangle, and
 * RectQuad projects its corners to the screen for derived graphics to build on.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return object().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(); }

void Graphic::OnCreate() { EnsureRectTransform(object()); }

// Reports no hit when the RectTransform is missing.
bool Graphic::Raycast(Vec2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->RectangleContainsScreenPoint(screenPoint);
}

UiQuad Graphic::RectQuad(const UiDrawContext& context) const {
  UiQuad q;
  q.source = &object();
  q.color = color * tint_;
  q.material = material;
  q.clipped = context.clipped;
  q.clipRect = context.clipRect;
  const RectTransform* rt = rectTransform();
  if (!rt) return q;
  q.worldCorners = rt->GetWorldCorners();
  q.worldSpace = context.canvas && context.canvas->renderMode == RenderMode::WorldSpace;
  for (int i = 0; i < 4; ++i) q.corners[i] = rt->WorldToScreenPoint(q.worldCorners[i]);
  // Starting from a corner rather than from zero keeps the origin out of the box: corners spanning
  // x 100 to 180 give x 100 and width 80.
  Vec2 lo = q.corners[0];
  Vec2 hi = q.corners[0];
  for (const Vec2& p : q.corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  q.screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return q;
}

}  // namespace engine
