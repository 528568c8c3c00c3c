#pragma once
// The pointer events a widget can receive from the PointerRouter besides
// Component::OnPointerClick. A component takes part by also deriving from one
// of these. Each event goes to the nearest object, from the one under the
// pointer up through its parents, that carries an enabled component of the
// matching kind, so a press on a button's label reaches the button.

#include "engine/core/pointer_event.h"

namespace engine {

class PointerHandler {
public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
};

// Claims the clicks on an object and its children. The click itself arrives
// through Component::OnPointerClick on every enabled component of the
// claiming object. Where nothing claims them, clicks go to the object under
// the pointer.
class ClickHandler {
public:
  virtual ~ClickHandler() = default;
};

class DragHandler {
public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // False makes a drag start with the first move after the press, however
  // short; true waits until the pointer has moved the PointerRouter's threshold.
  virtual bool usesDragThreshold() const { return true; }
};

// Takes the mouse wheel over an object and its children.
class ScrollHandler {
public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace engine
