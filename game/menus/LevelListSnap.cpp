#include "game/menus/LevelListSnap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"

namespace Menu {

namespace {

std::vector<engine::Rect> LevelButtonRects(engine::World& world) {
  std::vector<engine::Rect> buttons;
  for (engine::SceneObject* button : world.FindAllByTag("LevelButton"))
    if (const engine::RectNode* rect = button->Find<engine::RectNode>(); rect && button->activeInTree())
      buttons.push_back(rect->screenRect());
  return buttons;
}

// The distance between one row of buttons and the next, in screen pixels; 0
// with fewer than two rows.
float RowPitch(std::vector<engine::Rect> buttons) {
  std::sort(buttons.begin(), buttons.end(), [](const engine::Rect& a, const engine::Rect& b) { return a.y < b.y; });
  float pitch = 0.0f;
  for (std::size_t i = 1; i < buttons.size(); ++i)
    if (const float step = buttons[i].y - buttons[i - 1].y; step > 0.5f && (pitch == 0.0f || step < pitch))
      pitch = step;
  return pitch;
}

}  // namespace

bool LevelListSnap::FitWholeRows() {
  engine::ScrollView* view = list.get();
  engine::RectNode* viewport = view->viewport ? view->viewport.get() : nullptr;
  const engine::RectNode* frame = viewport ? viewport->parentRect() : nullptr;
  if (!viewport || !frame) return false;
  const float frameScreen = frame->screenRect().height;
  const float frameLocal = frame->rect().height;
  const float pitch = RowPitch(LevelButtonRects(world()));
  if (frameScreen <= 0.0f || frameLocal <= 0.0f || pitch <= 0.0f) return false;
  // The view keeps its bottom edge and gives up what is left over a whole
  // number of rows at its top, under the title.
  const float perUnit = frameScreen / frameLocal;
  const float rows = std::max(1.0f, std::floor(frameScreen / pitch + 1e-3f));
  const bool panelOpen = levelPanel && levelPanel->activeInTree();
  const float trim = panelOpen ? 0.0f : std::max(0.0f, frameLocal - rows * pitch / perUnit);
  const engine::Vec2 size = viewport->sizeOffset();
  if (std::abs(size.y + trim) < 0.01f) return false;
  // The list keeps its place in its content as the view changes size.
  const float position = view->verticalNormalizedPosition();
  viewport->sizeOffset({size.x, -trim});
  viewport->anchoredPosition({viewport->anchoredPosition().x, -trim / 2.0f});
  view->verticalNormalizedPosition(position);
  // A view laid out anew is set straight once more, as when it opened; one
  // opened out for the level panel stays where the menu scrolled it.
  _settledOpening = panelOpen;
  return true;
}

void LevelListSnap::OnUpdate() {
  engine::ScrollView* view = list.get();
  if (!view || !view->content) return;
  const double now = world().time().unscaledTime();
  if (FitWholeRows()) {
    _stillSince = now;
    return;
  }
  const float position = view->verticalNormalizedPosition();
  // Never under a finger that is down: the list holds still for a tap.
  const engine::PointerRouter* router = engine::PointerRouter::current();
  const bool held = view->dragging() || (router && router->pointerDown());
  // Where the list opens (or is laid out anew) it is set straight at once;
  // after that, where the menu itself scrolled it (to an opened level's
  // button) it stays put and only the player's own scrolling is set straight.
  if (_settledOpening || held) {
    if (held || !(position == _lastPosition)) {
      if (position > _lastPosition) _direction = 1;
      if (position < _lastPosition) _direction = -1;
      _lastPosition = position;
      _stillSince = now;
      return;
    }
    if (now - _stillSince < settleSeconds || !view->movedByPointer()) return;
  }
  _settledOpening = true;

  const engine::RectNode* viewport = view->viewport ? view->viewport.get() : view->object().Find<engine::RectNode>();
  if (!viewport) return;
  const engine::Rect shown = viewport->screenRect();
  const engine::Rect content = view->content->screenRect();
  const float travel = content.height - shown.height;
  if (travel <= 0.0f) return;
  const float top = shown.y + shown.height;
  const float bottom = shown.y;
  const std::vector<engine::Rect> buttons = LevelButtonRects(world());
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
  // Moving the content down raises the normalised position. A button cut at
  // the top is shown or hidden first; with none there, one cut at the bottom.
  std::vector<float> moves;
  for (const engine::Rect& r : buttons)
    if (r.y < top && r.y + r.height > top) moves = {r.y + r.height - top + margin, -(top - r.y + margin)};
  if (moves.empty())
    for (const engine::Rect& r : buttons)
      if (r.y < bottom && r.y + r.height > bottom) moves = {r.y - bottom - margin, r.y + r.height - bottom + margin};
  if (moves.empty()) return;
  float best = 0.0f;
  int bestCost = cost(0.0f);
  for (const float down : moves) {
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
