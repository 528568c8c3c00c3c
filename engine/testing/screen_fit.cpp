#include "engine/testing/screen_fit.h"

#include <algorithm>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "engine/core/rect.h"
#include "engine/core/scene_node.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/drawable.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/ui_traversal.h"

namespace engine::testing {
namespace {

// Half a pixel of rounding either way.
constexpr float kSlack = 0.5f;

std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneNode* n = object.node().parent(); n; n = n->parent()) path = n->object().name() + "/" + path;
  return path;
}

std::string Describe(const Rect& r) {
  return fmt::format("{:.0f}x{:.0f} px at ({:.0f}, {:.0f})", r.width, r.height, r.x, r.y);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool OnScreen(const Rect& r, float width, float height) {
  return r.xMin() >= -kSlack && r.yMin() >= -kSlack && r.xMax() <= width + kSlack && r.yMax() <= height + kSlack;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
         inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// A control as the pointer meets it: the part of its rectangle that shows.
struct ShownControl {
  const Control* control = nullptr;
  const SceneObject* object = nullptr;
  Rect shown;
};

// The control a press at a point goes to: the nearest one at or above the
// topmost pointer target there.
const Control* ControlAt(const PointerRouter& router, Vec2 point) {
  for (const SceneObject* o = router.CastRay(point); o; o = o->parent())
    if (const Control* control = o->Find<Control>()) return control;
  return nullptr;
}

// Two controls a finger can reach whose shown parts overlap: a tap there
// goes to one of them when the player may mean the other. A backdrop (a
// control that holds the other whole and is several times its size, as a
// panel's tap-outside-to-close shade) is no overlap.
void AddOverlaps(World& world, const std::vector<ShownControl>& controls, std::vector<std::string>& faults) {
  std::unique_ptr<PointerRouter> own;
  const PointerRouter* router = world.Service<PointerRouter>();
  if (!router) router = (own = std::make_unique<PointerRouter>(world)).get();
  std::vector<const ShownControl*> reached;
  for (const ShownControl& c : controls)
    if (ControlAt(*router, c.shown.center()) == c.control) reached.push_back(&c);
  for (std::size_t i = 0; i < reached.size(); ++i)
    for (std::size_t j = i + 1; j < reached.size(); ++j) {
      const ShownControl& a = *reached[i];
      const ShownControl& b = *reached[j];
      const Rect both = Intersect(a.shown, b.shown);
      if (both.width <= 2.0f * kSlack || both.height <= 2.0f * kSlack) continue;
      const float areaA = a.shown.width * a.shown.height, areaB = b.shown.width * b.shown.height;
      constexpr float kBackdrop = 4.0f;
      if ((Inside(b.shown, a.shown) && areaA >= kBackdrop * areaB) ||
          (Inside(a.shown, b.shown) && areaB >= kBackdrop * areaA))
        continue;
      faults.push_back(fmt::format("the controls {} ({}) and {} ({}) overlap by {}", PathOf(*a.object),
                                   Describe(a.shown), PathOf(*b.object), Describe(b.shown), Describe(both)));
    }
}

}  // namespace

std::vector<std::string> ScreenFitFaults(World& world, float minTarget) {
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  const std::string screen = fmt::format("the {}x{} screen", Screen::width(), Screen::height());
  std::vector<std::string> faults;
  std::vector<ShownControl> shownControls;
  for (Canvas* canvas : CanvasesInDrawOrder(world)) {
    for (const UiQuad& quad : canvas->BuildDrawList()) {
      if (quad.color.a <= 0.0f) continue;
      const Rect shown = quad.clipped ? Intersect(quad.screenRect, quad.clipRect) : quad.screenRect;
      if (shown.width <= 0.0f || shown.height <= 0.0f || OnScreen(shown, width, height)) continue;
      faults.push_back(
          fmt::format("{} draws {}, off {}", quad.source ? PathOf(*quad.source) : "a quad", Describe(shown), screen));
    }
    // A control is checked once, with the clipping of the first thing drawn
    // for it (itself or a part below it, as a slider's track).
    std::set<const Control*> checked;
    for (const VisibleDrawable& visible : CollectDrawables(*canvas)) {
      for (const SceneObject* object = &visible.drawable->object(); object; object = object->parent()) {
        const Control* control = object->Find<Control>();
        const RectNode* rect = object->Find<RectNode>();
        if (!control || !rect || !control->IsInteractable() || !checked.insert(control).second) continue;
        const Rect r = rect->screenRect();
        const Rect shown = visible.clipped ? Intersect(r, visible.clipRect) : r;
        if (shown.width <= 0.0f || shown.height <= 0.0f) continue;  // scrolled out of its view
        if (r.width + kSlack < minTarget || r.height + kSlack < minTarget)
          faults.push_back(fmt::format("the control {} is {}, under {:.0f} px on {}", PathOf(*object), Describe(r),
                                       minTarget, screen));
        if (!OnScreen(shown, width, height))
          faults.push_back(fmt::format("the control {} shows {}, off {}", PathOf(*object), Describe(shown), screen));
        shownControls.push_back({control, object, shown});
      }
    }
  }
  AddOverlaps(world, shownControls, faults);
  return faults;
}

std::vector<std::string> ShadeFaults(const SceneObject& panel, float minOpacity) {
  Canvas* canvas = panel.Find<Canvas>();
  if (!canvas || !canvas->isRootCanvas() || !panel.activeInTree())
    return {fmt::format("{} is no root canvas that shows", PathOf(panel))};
  const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  for (const UiQuad& quad : canvas->BuildDrawList()) {
    if (quad.color.a <= 0.0f) continue;
    const Rect shown = quad.clipped ? Intersect(quad.screenRect, quad.clipRect) : quad.screenRect;
    if (Inside(screen, shown) && quad.color.a + 1e-3f >= minOpacity) return {};
    return {fmt::format("{} draws no shade under its panel: its first quad, from {}, is {} at opacity {:.2f}",
                        PathOf(panel), quad.source ? PathOf(*quad.source) : "nothing", Describe(shown), quad.color.a)};
  }
  return {fmt::format("{} draws nothing", PathOf(panel))};
}

}  // namespace engine::testing
