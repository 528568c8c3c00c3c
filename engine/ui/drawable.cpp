/*
 * Builds the plain quad over a drawable's rectangle and answers the default hit test, both from
 * the RectNode on the same object.
 */
#include "engine/ui/drawable.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_node.h"

namespace engine {

RectNode* Drawable::rectNode() const { return object().Find<RectNode>(); }

Canvas* Drawable::canvas() const { return object().FindInParents<Canvas>(); }

void Drawable::OnCreate() { EnsureRectNode(object()); }

bool Drawable::CastRay(Vec2 screenPoint) const {
  const RectNode* rt = rectNode();
  return rt && rt->RectangleContainsScreenPoint(screenPoint);
}

UiQuad Drawable::RectQuad(const UiDrawContext& context) const {
  UiQuad q;
  q.source = &object();
  q.color = color * tint_;
  q.material = material;
  q.clipped = context.clipped;
  q.clipRect = context.clipRect;
  const RectNode* rt = rectNode();
  // Without a RectNode the quad still carries source, colour, material and clipping, but its
  // corners stay at their defaults.
  if (!rt) return q;
  q.worldCorners = rt->GetWorldCorners();
  q.worldSpace = context.canvas && context.canvas->placement == CanvasPlacement::World;
  for (std::size_t i = 0; i < 4; ++i) q.corners[i] = rt->WorldToScreen(q.worldCorners[i]);
  // A rotated rectangle has no fixed lowest corner, so the box grows over all four: x values 10,
  // 40, 30 and 0 give x 0 and width 40.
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
