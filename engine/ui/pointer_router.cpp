/*
 * Turns raw pointer input into enter, exit, down, up, click, drag and scroll calls on scene
 * objects. Move, Press and Release first refresh hovered_, the chain from the hit object up to its
 * root; the press and release steps then take its front as the object hit. A press fixes press_
 * and drag_, which stay the targets until the release, whatever the pointer is over by then.
 * Handlers may destroy objects or change the scene, so objects are held as Refs and looked up
 * again after callbacks.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/drawable.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_traversal.h"

namespace engine {

namespace {

// Two clicks on one object closer than this count as a double click.
constexpr double kMultiClickSeconds = 0.3;

template <class Interface>
bool HasHandler(const SceneObject& object) {
  for (const auto& c : object.components())
    if (c->alive() && c->running() && dynamic_cast<Interface*>(c.get())) return true;
  return false;
}

// The search begins with the object itself, and a null object gives nullptr. Handlers that are not
// running are passed over, so an outer object can receive the event instead.
template <class Interface>
SceneObject* NearestWith(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->parent())
    if (HasHandler<Interface>(*o)) return o;
  return nullptr;
}

// Calls `f` on each enabled component of the object that is an Interface.
// Components destroyed or disabled by an earlier call are skipped.
template <class Interface, class F>
void Deliver(SceneObject* object, F&& f) {
  if (!object) return;
  // Targets are gathered before the first call, since a handler may attach or remove components
  // while object->components() would still be iterated.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (c->alive() && c->running() && dynamic_cast<Interface*>(c.get())) targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->running()) continue;
    f(*dynamic_cast<Interface*>(c));
  }
}

bool Contains(const std::vector<Ref<SceneObject>>& chain, const SceneObject* object) {
  return std::any_of(chain.begin(), chain.end(), [&](const Ref<SceneObject>& r) { return r.get() == object; });
}

}  // namespace

PointerRouter::PointerRouter(World& world) : world_(world) { world_.SetService<PointerRouter>(this); }

PointerRouter::~PointerRouter() {
  // Another router may have taken over the service since; its registration must stay.
  if (world_.Service<PointerRouter>() == this) world_.SetService<PointerRouter>(nullptr);
}

PointerRouter* PointerRouter::current() {
  World* w = World::Current();
  return w ? w->Service<PointerRouter>() : nullptr;
}

std::vector<Drawable*> PointerRouter::CastRayAll(Vec2 screenPoint) const {
  std::vector<Drawable*> hits;
  for (Canvas* canvas : CanvasesInDrawOrder(world_))
    for (const VisibleDrawable& v : CollectDrawables(*canvas)) {
      if (!v.drawable->pointerTarget) continue;
      if (v.clipped && !v.clipRect.Contains(screenPoint)) continue;
      if (v.drawable->CastRay(screenPoint)) hits.push_back(v.drawable);
    }
  // Hits were gathered in drawing order, back to front; reversing puts the topmost first, which
  // CastRay relies on.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

SceneObject* PointerRouter::CastRay(Vec2 screenPoint) const {
  const auto hits = CastRayAll(screenPoint);
  return hits.empty() ? nullptr : &hits.front()->object();
}

PointerEvent PointerRouter::MakeEvent(Vec2 position, int button) const {
  PointerEvent e;
  e.position = position;
  e.pressPosition = pressPosition_;
  e.button = button;
  return e;
}

SceneObject* PointerRouter::ClickTargetOf(SceneObject* hit) const {
  if (!hit) return nullptr;
  if (SceneObject* o = NearestWith<ClickHandler>(hit)) return o;
  return hit;
}

void PointerRouter::HandlePointer(PointerKind kind, Vec2 screenPosition, int button) {
  switch (kind) {
    case PointerKind::Move: {
      // Compared before position_ is overwritten. A Move to the same point still refreshes the
      // hover, as the scene may have changed beneath it, but does not drag.
      const bool moved = screenPosition != position_;
      position_ = screenPosition;
      UpdateHover(screenPosition, button);
      if (down_ && moved) Drag(screenPosition, button);
      break;
    }
    case PointerKind::Press:
      // A press while one is still held ends the old one first, at its last known position and
      // without a click, so its handlers still get their OnPointerUp.
      if (down_) Release(position_, button, false);
      position_ = screenPosition;
      // Must come before Press, which takes its hit from hovered_ and casts no ray of its own.
      UpdateHover(screenPosition, button);
      Press(screenPosition, button);
      break;
    case PointerKind::Release:
      position_ = screenPosition;
      UpdateHover(screenPosition, button);
      if (down_) Release(screenPosition, button, true);
      break;
    case PointerKind::Leave: {
      if (down_) Release(screenPosition, button, false);
      const auto old = hovered_;
      // Cleared before the exit calls, so handlers asking pointerOverTarget() already get false;
      // the loop walks the copy.
      hovered_.clear();
      for (const Ref<SceneObject>& o : old) {
        PointerEvent e = MakeEvent(screenPosition, button);
        e.target = o.get();
        Deliver<PointerHandler>(o.get(), [&](PointerHandler& h) { h.OnPointerExit(e); });
      }
      break;
    }
  }
}

void PointerRouter::HandleScroll(Vec2 screenPosition, Vec2 delta) {
  position_ = screenPosition;
  UpdateHover(screenPosition, 0);
  // Cast anew instead of using hovered_, because the enter and exit handlers just called may have
  // changed what is on top.
  SceneObject* hit = CastRay(screenPosition);
  SceneObject* target = hit ? NearestWith<ScrollHandler>(hit) : nullptr;
  if (!target) return;
  PointerEvent e = MakeEvent(screenPosition, 0);
  e.scrollDelta = delta;
  e.target = target;
  Deliver<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(e); });
}

void PointerRouter::UpdateHover(Vec2 position, int button) {
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* o = CastRay(position); o; o = o->parent()) chain.emplace_back(o);
  // Both chains are compared by object, exits before enters. Going from a button's label to its
  // icon, a sibling, the label gets an exit and the icon an enter, while the button is in both
  // chains and hears nothing.
  const auto old = hovered_;
  hovered_ = chain;
  for (const Ref<SceneObject>& o : old) {
    if (!o || Contains(chain, o.get())) continue;
    PointerEvent e = MakeEvent(position, button);
    e.target = o.get();
    Deliver<PointerHandler>(o.get(), [&](PointerHandler& h) { h.OnPointerExit(e); });
  }
  for (const Ref<SceneObject>& o : chain) {
    if (!o || Contains(old, o.get())) continue;
    PointerEvent e = MakeEvent(position, button);
    e.target = o.get();
    Deliver<PointerHandler>(o.get(), [&](PointerHandler& h) { h.OnPointerEnter(e); });
  }
}

void PointerRouter::Press(Vec2 position, int button) {
  SceneObject* hit = hovered_.empty() ? nullptr : hovered_.front().get();
  down_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressPosition_ = position;

  Control* control = nullptr;
  // The climb stops at the first running Control even if it is not interactable, so pressing such
  // a control clears the selection and does not select one further out.
  for (SceneObject* o = hit; o && !control; o = o->parent())
    if (auto* s = o->Find<Control>(); s && s->running()) control = s;
  Select(control && control->IsInteractable() ? &control->object() : nullptr);

  SceneObject* target = hit ? NearestWith<PointerHandler>(hit) : nullptr;
  if (!target) target = ClickTargetOf(hit);
  // press_ and drag_ are set before OnPointerDown goes out, so a handler already sees the new
  // pressedObject().
  press_ = Ref<SceneObject>(target);
  drag_ = Ref<SceneObject>(hit ? NearestWith<DragHandler>(hit) : nullptr);
  PointerEvent e = MakeEvent(position, button);
  e.target = target;
  Deliver<PointerHandler>(target, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void PointerRouter::Drag(Vec2 position, int button) {
  SceneObject* dragObject = drag_.get();
  if (!dragObject) return;
  PointerEvent e = MakeEvent(position, button);
  e.target = dragObject;
  if (!dragging_) {
    bool thresholdFree = false;
    // One handler that declines the threshold is enough to lift it for the whole object.
    Deliver<DragHandler>(dragObject, [&](DragHandler& h) { thresholdFree = thresholdFree || !h.usesDragThreshold(); });
    const Vec2 moved = position - pressPosition_;
    const float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
    // Squared lengths are compared, measured from the press and not from the last move. With a
    // threshold of 10, a move of (6, 8) gives 100, which is not below 100, so the drag starts.
    // Negative thresholds were raised to 0, since squaring would make them positive.
    if (!thresholdFree && glm::dot(moved, moved) < threshold * threshold) return;
    dragging_ = true;
    Deliver<DragHandler>(dragObject, [&](DragHandler& h) { h.OnBeginDrag(e); });
    if (SceneObject* pressed = press_.get(); pressed && pressed != dragObject) {
      PointerEvent up = MakeEvent(position, button);
      up.target = pressed;
      Deliver<PointerHandler>(pressed, [&](PointerHandler& h) { h.OnPointerUp(up); });
      // With press_ empty, the later Release delivers no second OnPointerUp to this object.
      press_.reset();
      eligibleForClick_ = false;
    }
  }
  // Fetched again, because OnBeginDrag or OnPointerUp may have destroyed the dragged object.
  Deliver<DragHandler>(drag_.get(), [&](DragHandler& h) { h.OnDrag(e); });
}

void PointerRouter::Release(Vec2 position, int button, bool allowClick) {
  SceneObject* pressed = press_.get();
  PointerEvent e = MakeEvent(position, button);
  e.target = pressed;
  Deliver<PointerHandler>(pressed, [&](PointerHandler& h) { h.OnPointerUp(e); });

  SceneObject* hit = hovered_.empty() ? nullptr : hovered_.front().get();
  // press_ is read again to make sure the object survived its own OnPointerUp. The click target
  // under the pointer must also be the very object that was pressed.
  if (allowClick && eligibleForClick_ && pressed && press_.get() == pressed && ClickTargetOf(hit) == pressed) {
    const double now = world_.time().unscaledTime();
    // Clicks on one object at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1: the gap of 0.2 is under
    // the limit, the gap of 0.4 is not.
    clickCount_ = (lastClicked_.get() == pressed && now - lastClickTime_ < kMultiClickSeconds) ? clickCount_ + 1 : 1;
    lastClicked_ = Ref<SceneObject>(pressed);
    lastClickTime_ = now;
    PointerEvent click = e;
    click.clickCount = clickCount_;
    Deliver<Component>(pressed, [&](Component& c) { c.OnPointerClick(click); });
  }
  if (dragging_) {
    PointerEvent end = MakeEvent(position, button);
    end.target = drag_.get();
    Deliver<DragHandler>(drag_.get(), [&](DragHandler& h) { h.OnEndDrag(end); });
  }
  // State is reset last, so the up, click and end-drag handlers above still see pointerDown() as
  // true.
  down_ = false;
  dragging_ = false;
  eligibleForClick_ = false;
  press_.reset();
  drag_.reset();
}

}  // namespace engine
