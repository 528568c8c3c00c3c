#pragma once
// The rectangle of a UI object, laid out against the rectangle of its parent.
//
// Anchors are fractions of the parent's rectangle: equal anchors.min and
// anchors.max pin the object to one point of the parent; different ones
// stretch it with the parent (sizeOffset is then what it adds to the anchored
// span).
// anchoredPosition is where the pivot sits relative to the anchors' reference
// point. The object's SceneNode carries the result: its local x and y are the
// pivot's position relative to the parent's pivot, so node transforms (scale,
// rotation, parents) apply to UI as to everything else.
//
// anchoredPosition is what is kept when the parent's rectangle changes. Code
// that writes the node's local position directly (or re-parents it keeping
// its world position) is seen the next time the rectangle is read, and
// anchoredPosition is taken from the new local position. Until the rectangle
// is first laid out (at the latest in its OnCreate), anchoredPosition decides. Under a parent
// without a RectNode (a world-space canvas placed in the scene, say) the
// node's local position is used as it is. A root overlay canvas drives its own
// rectangle to fill the screen, and a GridLayout drives its children's.
//
// Coordinates: rect() is in the object's own units with the pivot at the
// origin. World corners of an overlay canvas's objects are screen pixels
// (origin bottom-left); canvas units are pixels divided by the canvas's scale
// factor.

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {

class Canvas;

// The two corners of the parent's rectangle, as fractions of it, that a
// rectangle is laid out between.
struct Anchors {
  Vec2 min{0.5f};
  Vec2 max{0.5f};

  // Both corners on one point of the parent.
  static Anchors At(Vec2 point) { return {point, point}; }
  friend bool operator==(const Anchors&, const Anchors&) = default;

  template <class V>
  void Fields(V& v) {
    v("min", min);
    v("max", max);
  }
};

class RectNode : public Component {
public:
  enum class Axis { Horizontal, Vertical };

  Anchors anchors() const;
  void anchors(Anchors value);
  Vec2 pivot() const;
  void pivot(Vec2 value);
  Vec2 sizeOffset() const;
  void sizeOffset(Vec2 value);
  Vec2 anchoredPosition() const;
  void anchoredPosition(Vec2 value);
  // The node's local position once layout has placed it; writing it moves
  // the pivot to that point of the parent's space.
  Vec3 localPosition() const;
  void localPosition(Vec3 value);

  // Gives the rectangle this size along one axis, keeping its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in the object's own units, pivot at the origin.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Corners in world space: bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // The bounds of the rectangle in the units of its root canvas, origin at
  // the canvas's bottom-left corner.
  Rect canvasRect() const;
  // The bounds of the rectangle on the screen in pixels, origin bottom-left.
  // World-space canvases are seen through their camera; without one the
  // result is empty.
  Rect screenRect() const;
  // Whether a screen point falls inside the rectangle (left and bottom edges
  // inside, right and top outside), following the node's rotation and scale.
  bool RectangleContainsScreenPoint(Vec2 screenPoint) const;
  // The point of the rectangle's plane under a screen point, in the object's
  // own units; nullopt when the plane is edge-on or no camera sees it.
  std::optional<Vec2> ScreenPointToLocalPoint(Vec2 screenPoint) const;
  // A point in world space (on an overlay canvas: screen pixels) as a screen point.
  Vec2 WorldToScreen(Vec3 world) const;

  // The nearest canvas on this object or above it, and the outermost one.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;
  RectNode* parentRect() const;

  // Brings the node up to date with the rectangle now (reads do it anyway).
  void ForceUpdate() const { Sync(); }

  template <class V>
  void Fields(V& v) {
    v("anchors", anchors_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeOffset", sizeOffset_);
    v("pivot", pivot_);
  }

  void OnCreate() override { Sync(); }

private:
  friend class Canvas;
  friend class GridLayout;

  Vec2 AnchorReference(const Rect& parent) const;
  // Lays this rectangle out against its parent and writes the node.
  void Sync() const;

  mutable Anchors anchors_;
  mutable Vec2 anchoredPosition_{0.0f};
  mutable Vec2 sizeOffset_{100.0f};
  mutable Vec2 pivot_{0.5f};
  // The local x, y this rectangle last wrote to its node; a different value
  // found there was written by someone else.
  mutable std::optional<Vec2> written_;
  // anchoredPosition_ was set and must be carried to the node.
  mutable bool anchoredDirty_ = false;
  // Layout results of the last Sync.
  mutable Vec2 size_{100.0f};
  mutable Vec2 parentSize_{0.0f};
};

// The rect node of an object, added when it has none.
RectNode& EnsureRectNode(SceneObject& object);

}  // namespace engine
