#pragma once
// The world's UI event service: which object is selected, and where pointer
// input goes. The input layer calls HandlePointer with each pointer action.
//
// The pointer hits the topmost drawable under it that is a pointer target, in
// drawing order (see canvas.h: a higher sorting order, then later siblings,
// are on top); inactive objects, disabled components and parts cut off by a
// ClipRect are never hit. A disabled button's image still takes the hit,
// so nothing beneath it is reached.
//
// From the hit object, each event goes up to the nearest object with a
// component of its kind (pointer_handlers.h):
//   enter, exit   every object from the hit object up, as the pointer comes
//                 onto it or leaves it (moving onto a child is not leaving);
//   press, release the nearest PointerHandler, or failing that the click
//                 target; the release goes to the object that was pressed,
//                 wherever the pointer is then;
//   click         the nearest ClickHandler, or the hit object itself, when
//                 the release lands on the object that was pressed;
//   drag          the nearest DragHandler, once the pointer has moved
//                 pixelDragThreshold pixels (or at once, for handlers that
//                 do not use the threshold). A drag taken by another object
//                 than the pressed one (a scroll view behind a button)
//                 releases the press, and no click follows;
//   scroll        the nearest ScrollHandler, as the mouse wheel turns.
// A press also sets the selected object: the nearest Control if it is
// interactable, otherwise none.
//
// It registers itself as the world's PointerRouter service when made and
// removes itself when destroyed; it must not outlive its world.

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/pointer_event.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

class Drawable;

enum class PointerKind {
  Move,
  Press,
  Release,
  // The pointer is gone (a finger lifted off a touch screen, the mouse out
  // of the window): a press still held ends without a click, and everything
  // the pointer was over is left.
  Leave,
};

class PointerRouter {
public:
  explicit PointerRouter(World& world);
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  // The service of World::Current(), or nullptr.
  static PointerRouter* current();
  World& world() const { return world_; }

  int pixelDragThreshold = 10;

  // The control the last press went to (nullptr when it went to none).
  SceneObject* selected() const { return selected_.get(); }
  void Select(SceneObject* object) { selected_ = Ref<SceneObject>(object); }

  void HandlePointer(PointerKind kind, Vec2 screenPosition, int button = 0);
  // A turn of the mouse wheel (notches, see PointerEvent::scrollDelta) with
  // the pointer at a screen point.
  void HandleScroll(Vec2 screenPosition, Vec2 delta);

  // Every pointer target under the point, topmost first.
  std::vector<Drawable*> CastRayAll(Vec2 screenPoint) const;
  // The object of the topmost one, or nullptr.
  SceneObject* CastRay(Vec2 screenPoint) const;
  // Whether the pointer's last position is over a pointer target.
  bool pointerOverTarget() const { return !hovered_.empty() && hovered_.front(); }

  // The object a held press went to; nullptr when the pointer is up (or the
  // press was taken over by a drag).
  SceneObject* pressedObject() const { return press_.get(); }
  bool pointerDown() const { return down_; }
  bool dragging() const { return dragging_; }

private:
  void UpdateHover(Vec2 position, int button);
  void Press(Vec2 position, int button);
  void Release(Vec2 position, int button, bool allowClick);
  void Drag(Vec2 position, int button);
  SceneObject* ClickTargetOf(SceneObject* hit) const;
  PointerEvent MakeEvent(Vec2 position, int button) const;

  World& world_;
  Ref<SceneObject> selected_;
  // The hit object first, then each of its ancestors.
  std::vector<Ref<SceneObject>> hovered_;
  Ref<SceneObject> press_;
  Ref<SceneObject> drag_;
  bool down_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  Vec2 position_{0.0f};
  Vec2 pressPosition_{0.0f};
  Ref<SceneObject> lastClicked_;
  double lastClickTime_ = -1.0;
  int clickCount_ = 0;
};

}  // namespace engine
