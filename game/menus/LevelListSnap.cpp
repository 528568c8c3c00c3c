#include "game/menus/LevelListSnap.h"

#include <vector>

#include "engine/core/rect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"

namespace Menu {

void LevelListSnap::OnUpdate() {
  engine::ScrollView* view = list.get();
  if (!view || !view->content) return;
  const double now = world().time().unscaledTime();
  const float position = view->verticalNormalizedPosition();
  // Never under a finger that is down: the list holds still for a tap.
  const engine::PointerRouter* router = engine::PointerRouter::current();
  const bool held = view->dragging() || (router && router->pointerDown());
  if (held || !(position == _lastPosition)) {
    if (position > _lastPosition) _direction = 1;
    if (position < _lastPosition) _direction = -1;
    _lastPosition = position;
    _stillSince = now;
    return;
  }
  // Where the menu itself scrolled the list (to an opened level's button)
  // the list stays put; the player's own scrolling is set straight.
  if (now - _stillSince < settleSeconds || !view->movedByPointer()) return;

  const engine::RectNode* viewport = view->viewport ? view->viewport.get() : view->object().Find<engine::RectNode>();
  if (!viewport) return;
  const engine::Rect shown = viewport->screenRect();
  const engine::Rect content = view->content->screenRect();
  const float travel = content.height - shown.height;
  if (travel <= 0.0f) return;
  const float top = shown.y + shown.height;
  const float bottom = shown.y;
  std::vector<engine::Rect> buttons;
  for (engine::SceneObject* button : world().FindAllByTag("LevelButton"))
    if (const engine::RectNode* rect = button->Find<engine::RectNode>(); rect && button->activeInTree())
      buttons.push_back(rect->screenRect());
  // What resting with the content moved down by `down` pixels costs: a
  // button cut under the title counts double one cut at the bottom.
  const auto cost = [&](float down) {
    int c = 0;
    for (const engine::Rect& r : buttons) {
      const float lo = r.y - down, hi = r.y + r.height - down;
      if (lo < top && hi > top) c += 2;
      if (lo < bottom && hi > bottom) c += 1;
    }
    return c;
  };
  const engine::Rect* cut = nullptr;
  for (const engine::Rect& r : buttons)
    if (r.y < top && r.y + r.height > top) cut = &r;
  if (!cut) return;
  // Moving the content down raises the normalised position.
  const float show = cut->y + cut->height - top + margin;
  const float hide = -(top - cut->y + margin);
  float best = 0.0f;
  int bestCost = cost(0.0f);
  for (const float down : {show, hide}) {
    const float target = position + down / travel;
    if (target < 0.0f || target > 1.0f) continue;
    const int c = cost(down);
    const bool onTheWay = (down > 0.0f) == (_direction > 0);
    if (c < bestCost || (c == bestCost && best != 0.0f && onTheWay)) {
      best = down;
      bestCost = c;
    }
  }
  if (best == 0.0f) return;
  view->verticalNormalizedPosition(position + best / travel);
  _lastPosition = view->verticalNormalizedPosition();
}

}  // namespace Menu
