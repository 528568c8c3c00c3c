/*
 * Works out a rectangle's size and position from its anchors, pivot, size delta and parent
 * rectangle, and writes the position to the scene node. Sync does this work, and the accessors
 * call it before they read or write, so values are resolved on demand and cached fields change
 * even in const methods. Sync asks the parent for rect(), which syncs the parent first, so one
 * query settles the chain above it. The corner, canvas and screen queries build on rect() and the
 * node's matrices.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"

namespace engine {

namespace {

// The smallest axis-aligned box around the points, so a rotated rectangle yields a box larger than
// itself.
Rect Bounds(const std::array<Vec2, 4>& points) {
  Vec2 lo = points[0];
  Vec2 hi = points[0];
  for (const Vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

Vec2 RectTransform::anchorMin() const {
  Sync();
  return anchorMin_;
}
void RectTransform::anchorMin(Vec2 value) {
  // The first Sync takes in a move made directly on the node while the old anchors still hold;
  // measured against the new ones it would give a different anchoredPosition_. The second Sync
  // applies the new value. The other setters follow the same pattern.
  Sync();
  anchorMin_ = value;
  Sync();
}
Vec2 RectTransform::anchorMax() const {
  Sync();
  return anchorMax_;
}
void RectTransform::anchorMax(Vec2 value) {
  Sync();
  anchorMax_ = value;
  Sync();
}
Vec2 RectTransform::pivot() const {
  Sync();
  return pivot_;
}
void RectTransform::pivot(Vec2 value) {
  Sync();
  pivot_ = value;
  Sync();
}
Vec2 RectTransform::sizeDelta() const {
  Sync();
  return sizeDelta_;
}
void RectTransform::sizeDelta(Vec2 value) {
  Sync();
  sizeDelta_ = value;
  Sync();
}
Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}
void RectTransform::anchoredPosition(Vec2 value) {
  Sync();
  anchoredPosition_ = value;
  // Tells Sync that this value wins over the node's position. Without it, a rectangle with no
  // parent rectangle would read the old node position back over the new value.
  anchoredDirty_ = true;
  Sync();
}
Vec3 RectTransform::localPosition() const {
  Sync();
  return node().localPosition();
}
void RectTransform::localPosition(Vec3 value) {
  Sync();
  node().localPosition(value);
  // Sync sees that the node differs from written_ and turns the move into a new anchoredPosition_.
  // On a root overlay canvas it puts the screen position back instead.
  Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Sync();
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const float parentSize = parentSize_[i];
  // The size formula of Sync solved for sizeDelta_. With a parent 200 wide, anchors 0.25 and 0.75
  // and a wanted size of 150, this gives 150 - 200 * 0.5 = 50.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Sync();
}

Rect RectTransform::rect() const {
  Sync();
  // The pivot is the local origin: a size of 100 x 40 with pivot (0.5, 0) spans x -50..50 and y
  // 0..40.
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  // rect() must come before the matrix is read, because its Sync may move the node.
  const Rect r = rect();
  const Mat4 m = node().localToWorld();
  auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectTransform::canvasRect() const {
  const auto corners = GetWorldCorners();
  std::array<Vec2, 4> local{};
  const Canvas* root = rootCanvas();
  const RectTransform* rootRect = root ? root->object().GetComponent<RectTransform>() : nullptr;
  if (!rootRect) {
    for (int i = 0; i < 4; ++i) local[i] = Vec2(corners[i]);
    return Bounds(local);
  }
  const Rect rr = rootRect->rect();
  const Mat4 toRoot = rootRect->node().worldToLocal();
  // Subtracting the root's own corner makes (0, 0) its minimum corner instead of its pivot. For an
  // 800 x 600 root with a centred pivot, that corner is (-400, -300), so a point at the pivot
  // becomes (400, 300).
  for (int i = 0; i < 4; ++i) local[i] = Vec2(toRoot * Vec4(corners[i], 1.0f)) - rr.position();
  return Bounds(local);
}

Vec2 RectTransform::WorldToScreenPoint(Vec3 world) const {
  const Canvas* root = rootCanvas();
  // Under an overlay root, world units are already screen pixels, because Sync centres the root at
  // half the screen and scales it by the canvas factor.
  if (!root || root->renderMode == RenderMode::ScreenSpaceOverlay) return Vec2(world);
  const Camera* camera = root->eventCamera();
  return camera ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(0.0f);
}

Rect RectTransform::screenRect() const {
  const Canvas* root = rootCanvas();
  if (root && root->renderMode == RenderMode::WorldSpace && !root->eventCamera()) return {};
  const auto corners = GetWorldCorners();
  std::array<Vec2, 4> screen{};
  for (int i = 0; i < 4; ++i) screen[i] = WorldToScreenPoint(corners[i]);
  return Bounds(screen);
}

// Intersects a ray with the plane z = 0 of this rectangle's local space. The hit may lie outside
// the rectangle; RectangleContainsScreenPoint tests that.
std::optional<Vec2> RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint) const {
  Sync();
  Vec3 origin{screenPoint, 0.0f};
  Vec3 direction = kForward;
  bool forwardOnly = false;
  const Canvas* root = rootCanvas();
  if (root && root->renderMode == RenderMode::WorldSpace) {
    const Camera* camera = root->eventCamera();
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    origin = ray.origin;
    direction = ray.direction;
    forwardOnly = true;
  }
  const Mat4 toLocal = node().worldToLocal();
  const Vec3 o = Vec3(toLocal * Vec4(origin, 1.0f));
  // The zero w keeps the node's translation out of the direction.
  const Vec3 d = Vec3(toLocal * Vec4(direction, 0.0f));
  // Rejects a ray parallel to the plane; written as a negation so that NaN is rejected too.
  if (!(std::abs(d.z) > 1e-12f)) return std::nullopt;
  const float t = -o.z / d.z;
  // A camera ray must not hit what lies behind its origin. The ray built from a bare screen point
  // starts at z = 0, and the plane may lie on either side of it.
  if (forwardOnly && t < 0.0f) return std::nullopt;
  const Vec2 local = Vec2(o + d * t);
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
  return local;
}

bool RectTransform::RectangleContainsScreenPoint(Vec2 screenPoint) const {
  const auto local = ScreenPointToLocalPoint(screenPoint);
  return local && rect().Contains(*local);
}

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the top and the last canvas found wins, so nested canvases are passed
  // over.
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

RectTransform* RectTransform::parentRect() const {
  const SceneObject* parent = object().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// The point in the parent's space that anchoredPosition_ is measured from: the pivot's place
// between the two anchors. It reads the fields directly, since the accessors would call Sync again
// from inside Sync.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  return parent.position() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Sync() const {
  SceneNode& n = node();
  const Vec3 lp = n.localPosition();

  // The screen drives a root overlay canvas, so values set on it are overwritten here. A 1920 x
  // 1080 screen with factor 2 gives a size of 960 x 540, scale 2 and position (960, 540).
  if (const Canvas* c = object().GetComponent<Canvas>();
      c && c->renderMode == RenderMode::ScreenSpaceOverlay && c->isRootCanvas()) {
    const float s = c->scaleFactor();
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    anchorMin_ = anchorMax_ = Vec2(0.0f);
    pivot_ = Vec2(0.5f);
    sizeDelta_ = screen / s;
    size_ = sizeDelta_;
    parentSize_ = Vec2(0.0f);
    anchoredPosition_ = screen * 0.5f;
    n.localPosition(Vec3(anchoredPosition_, 0.0f));
    n.localRotation(IdentityRotation());
    n.localScale(Vec3(s));
    written_ = anchoredPosition_;
    anchoredDirty_ = false;
    return;
  }

  const RectTransform* parent = parentRect();
  if (!parent) {
    parentSize_ = Vec2(0.0f);
    size_ = sizeDelta_;
    if (anchoredDirty_)
      n.localPosition(Vec3(anchoredPosition_, lp.z));
    else
      anchoredPosition_ = Vec2(lp);
    written_ = anchoredPosition_;
    anchoredDirty_ = false;
    return;
  }

  const Rect parentRect = parent->rect();
  // The grid runs before the size and reference are computed, so any change it makes to the
  // anchors, pivot or size counts in this pass.
  if (const auto* grid = parent->object().GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled())
    grid->Drive(*this);
  parentSize_ = parentRect.size();
  size_ = parentSize_ * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Vec2 reference = AnchorReference(parentRect);
  // A node position other than the last one written means the node was moved directly, so the move
  // becomes the new offset. On the first Sync written_ is empty and the stored anchoredPosition_
  // is kept.
  if (!anchoredDirty_ && written_ && Vec2(lp) != *written_) anchoredPosition_ = Vec2(lp) - reference;
  anchoredDirty_ = false;
  const Vec2 want = reference + anchoredPosition_;
  if (want != Vec2(lp)) n.localPosition(Vec3(want, lp.z));
  written_ = want;
}

RectTransform& EnsureRectTransform(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

}  // namespace engine
