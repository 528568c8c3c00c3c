#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, by
// the mouse wheel, or by setting the normalized position. Movement is clamped: the content never
// leaves a gap at an edge of the viewport, and content smaller than the
// viewport stays at its top (and left).
//
// verticalNormalizedPosition is 1 with the content's top at the viewport's
// top and 0 with its bottom at the viewport's bottom; horizontal likewise 0
// at the left. Values set outside 0..1 are clamped, and NaN is ignored. The
// content is clamped again every frame while it is not being dragged, so a
// list that shrinks pulls back into view.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/action_list.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_node.h"

namespace engine {

class ScrollView : public Component, public DragHandler, public ScrollHandler {
public:
  Ref<RectNode> content;
  // The visible area; this object's rectangle when empty.
  Ref<RectNode> viewport;
  bool horizontal = false;
  bool vertical = true;
  // How far one notch of the mouse wheel moves the content, in the
  // viewport's units.
  float scrollSensitivity = 60.0f;
  // Runs with the normalized position whenever it changes.
  ActionList<Vec2> onValueChanged;

  template <class V>
  void Fields(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("scrollSensitivity", scrollSensitivity);
    v("onValueChanged", onValueChanged);
  }

  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void verticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void horizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
  Vec2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

  bool dragging() const { return dragging_; }
  // Whether the content last moved by a drag or the wheel rather than by
  // setting the normalized position.
  bool movedByPointer() const { return movedByPointer_; }

  void OnCreate() override;
  void OnUpdate() override;
  void OnDeactivated() override { dragging_ = false; }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

private:
  const RectNode* View() const;
  // Content and view in the viewport's own units; false without content.
  bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);
  // Moves the content by a distance given in the viewport's units.
  void MoveContent(Vec2 delta);
  // The move that would bring the content back within the clamping rule.
  Vec2 ClampOffset() const;
  void Clamp();
  void NotifyIfMoved(Vec2 before);

  bool dragging_ = false;
  bool movedByPointer_ = false;
  Vec2 dragStartPointer_{0.0f};
  Vec2 dragStartContent_{0.0f};
};

}  // namespace engine
