/*
 * Keeps a UI rectangle and its SceneNode in agreement, and converts between local, canvas, world
 * and screen coordinates. Sync does the layout: it brings the parent up to date first, derives the
 * size and pivot position from the anchors, and writes the position to the node. Getters sync
 * before they read, and setters sync around their change, so layout happens on demand and even
 * const calls can update fields and node. The conversions build on rect() and the node's matrices.
 */
#include "engine/ui/rect_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"

namespace engine {

namespace {

// The smallest upright box around the points, so a rotated rectangle gets bounds larger than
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

Anchors RectNode::anchors() const {
  Sync();
  return anchors_;
}
void RectNode::anchors(Anchors value) {
  if (value == anchors_) return;
  // The first Sync takes in a position someone else wrote to the node while the old anchors still
  // apply; measured against the new ones it would give a wrong anchoredPosition_. The second lays
  // out with the new value. The pivot and size setters follow the same pattern.
  Sync();
  anchors_ = value;
  Sync();
}
Vec2 RectNode::pivot() const {
  Sync();
  return pivot_;
}
void RectNode::pivot(Vec2 value) {
  if (value == pivot_) return;
  Sync();
  pivot_ = value;
  Sync();
}
Vec2 RectNode::sizeOffset() const {
  Sync();
  return sizeOffset_;
}
void RectNode::sizeOffset(Vec2 value) {
  if (value == sizeOffset_) return;
  Sync();
  sizeOffset_ = value;
  Sync();
}
Vec2 RectNode::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}
void RectNode::anchoredPosition(Vec2 value) {
  // Synced before the comparison, since a moved node can change anchoredPosition_ itself.
  Sync();
  if (value == anchoredPosition_) return;
  anchoredPosition_ = value;
  // Without this flag, a rectangle that has no parent rectangle would read the node's old position
  // back over the new value.
  anchoredDirty_ = true;
  Sync();
}
Vec3 RectNode::localPosition() const {
  Sync();
  return node().localPosition();
}
void RectNode::localPosition(Vec3 value) {
  // This makes sure written_ is set. Under a parent rectangle, a position written before the first
  // layout would otherwise be replaced by the one from anchoredPosition_; now the second Sync sees
  // the difference and adopts it.
  Sync();
  node().localPosition(value);
  Sync();
}

void RectNode::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Sync();
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const float parentSize = parentSize_[i];
  // The size formula in Sync solved for the offset: in a parent 400 wide, with anchors at 0.25 and
  // 0.75, a size of 250 needs 250 - 200 = 50.
  sizeOffset_[i] = size - parentSize * (anchors_.max[i] - anchors_.min[i]);
  Sync();
}

Rect RectNode::rect() const {
  Sync();
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::array<Vec3, 4> RectNode::GetWorldCorners() const {
  // Called before the matrix is read, because its Sync may still move the node.
  const Rect r = rect();
  const Mat4 m = node().localToWorld();
  auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectNode::canvasRect() const {
  const auto corners = GetWorldCorners();
  std::array<Vec2, 4> local{};
  const Canvas* root = rootCanvas();
  const RectNode* rootRect = root ? root->object().Find<RectNode>() : nullptr;
  if (!rootRect) {
    for (std::size_t i = 0; i < 4; ++i) local[i] = Vec2(corners[i]);
    return Bounds(local);
  }
  const Rect rr = rootRect->rect();
  const Mat4 toRoot = rootRect->node().worldToLocal();
  // The root's local origin is its pivot, so its rectangle's corner is subtracted to count from
  // the bottom left. In an 800 by 600 root with a centred pivot, the local point (0, 0) becomes
  // (400, 300).
  for (std::size_t i = 0; i < 4; ++i) local[i] = Vec2(toRoot * Vec4(corners[i], 1.0f)) - rr.position();
  return Bounds(local);
}

Vec2 RectNode::WorldToScreen(Vec3 world) const {
  const Canvas* root = rootCanvas();
  if (!root || root->placement == CanvasPlacement::Overlay) return Vec2(world);
  const Camera* camera = root->eventCamera();
  return camera ? Vec2(camera->WorldToScreen(world)) : Vec2(0.0f);
}

Rect RectNode::screenRect() const {
  const Canvas* root = rootCanvas();
  if (root && root->placement == CanvasPlacement::World && !root->eventCamera()) return {};
  const auto corners = GetWorldCorners();
  std::array<Vec2, 4> screen{};
  for (std::size_t i = 0; i < 4; ++i) screen[i] = WorldToScreen(corners[i]);
  return Bounds(screen);
}

std::optional<Vec2> RectNode::ScreenPointToLocalPoint(Vec2 screenPoint) const {
  Sync();
  Vec3 origin{screenPoint, 0.0f};
  Vec3 direction = kForward;
  // Outside world-space canvases the ray is just a line through the screen point, so a plane on
  // either side of it counts; a camera ray must not hit what lies behind the camera.
  bool forwardOnly = false;
  const Canvas* root = rootCanvas();
  if (root && root->placement == CanvasPlacement::World) {
    const Camera* camera = root->eventCamera();
    if (!camera) return std::nullopt;
    const Ray ray = camera->RayThroughScreen(screenPoint);
    origin = ray.origin;
    direction = ray.direction;
    forwardOnly = true;
  }
  const Mat4 toLocal = node().worldToLocal();
  const Vec3 o = Vec3(toLocal * Vec4(origin, 1.0f));
  const Vec3 d = Vec3(toLocal * Vec4(direction, 0.0f));
  // Written as a negated comparison so that NaN, from a degenerate transform, is turned away along
  // with an edge-on plane.
  if (!(std::abs(d.z) > 1e-12f)) return std::nullopt;
  const float t = -o.z / d.z;
  if (forwardOnly && t < 0.0f) return std::nullopt;
  const Vec2 local = Vec2(o + d * t);
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
  return local;
}

bool RectNode::RectangleContainsScreenPoint(Vec2 screenPoint) const {
  const auto local = ScreenPointToLocalPoint(screenPoint);
  return local && rect().Contains(*local);
}

Canvas* RectNode::canvas() const { return object().FindInParents<Canvas>(); }

Canvas* RectNode::rootCanvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* c = o->Find<Canvas>()) found = c;
  return found;
}

RectNode* RectNode::parentRect() const {
  const SceneObject* parent = object().parent();
  return parent ? parent->Find<RectNode>() : nullptr;
}

Vec2 RectNode::AnchorReference(const Rect& parent) const {
  // The pivot also picks the point within the anchored span. For a parent running from -100 to
  // 100, anchors 0 and 1 and a pivot of 0.25, the reference is -100 + 200 * 0.25 = -50.
  return parent.position() + parent.size() * (anchors_.min + (anchors_.max - anchors_.min) * pivot_);
}

void RectNode::Sync() const {
  SceneNode& n = node();
  const Vec3 lp = n.localPosition();

  if (const Canvas* c = object().Find<Canvas>(); c && c->placement == CanvasPlacement::Overlay && c->isRootCanvas()) {
    const float s = c->scaleFactor();
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    anchors_ = Anchors::At(Vec2(0.0f));
    pivot_ = Vec2(0.5f);
    // Size is in canvas units and position in pixels: a screen 1920 wide at scale 2 gives 960
    // units, which the node's scale brings back to 1920.
    sizeOffset_ = screen / s;
    size_ = sizeOffset_;
    parentSize_ = Vec2(0.0f);
    anchoredPosition_ = screen * 0.5f;
    n.localPosition(Vec3(anchoredPosition_, 0.0f));
    n.localRotation(IdentityRotation());
    n.localScale(Vec3(s));
    written_ = anchoredPosition_;
    anchoredDirty_ = false;
    return;
  }

  const RectNode* parent = parentRect();
  if (!parent) {
    parentSize_ = Vec2(0.0f);
    size_ = sizeOffset_;
    if (anchoredDirty_)
      n.localPosition(Vec3(anchoredPosition_, lp.z));
    else
      anchoredPosition_ = Vec2(lp);
    written_ = anchoredPosition_;
    anchoredDirty_ = false;
    return;
  }

  // This syncs the parent, which syncs its own parent in turn, so layout runs from the top down.
  const Rect parentRect = parent->rect();
  // Must run before size_ and the reference are computed, so that what the grid sets counts in
  // this pass.
  if (const auto* grid = parent->object().Find<GridLayout>(); grid && grid->running()) grid->Drive(*this);
  parentSize_ = parentRect.size();
  size_ = parentSize_ * (anchors_.max - anchors_.min) + sizeOffset_;
  const Vec2 reference = AnchorReference(parentRect);
  // A node position other than the last one written came from outside and wins, unless
  // anchoredPosition was just set. With the reference at x 50 and the node moved to 80,
  // anchoredPosition_ becomes 30.
  if (!anchoredDirty_ && written_ && Vec2(lp) != *written_) anchoredPosition_ = Vec2(lp) - reference;
  anchoredDirty_ = false;
  const Vec2 want = reference + anchoredPosition_;
  if (want != Vec2(lp)) n.localPosition(Vec3(want, lp.z));
  written_ = want;
}

RectNode& EnsureRectNode(SceneObject& object) {
  if (auto* rt = object.Find<RectNode>()) return *rt;
  return object.Attach<RectNode>();
}

}  // namespace engine
