#include "engine/testing/screen_fit.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "engine/core/rect.h"
#include "engine/core/scene_node.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/drawable.h"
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

}  // namespace

std::vector<std::string> ScreenFitFaults(World& world, float minTarget) {
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  const std::string screen = fmt::format("the {}x{} screen", Screen::width(), Screen::height());
  std::vector<std::string> faults;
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
      }
    }
  }
  return faults;
}

}  // namespace engine::testing
