/*
 * Finds menu and panel buttons in the scene and works out where, and whether, the pointer can
 * press them. The finders go by tag, object name and label text and return pointers to buttons the
 * scene holds. ScreenCentre gives the point to press, Reachable tests it with the router's ray
 * cast, and ScrollTowards offers a drag for a control that sits off the middle of its list.
 * Nothing is remembered between calls, so each answer describes the scene as it is at that moment.
 */
#include "game/bot/UiTargets.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace Bot {

namespace {

bool SameWord(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because std::equal reads as many characters from b as a
  // holds. The casts matter too: tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string LabelOf(const engine::SceneObject& object) {
  if (const auto* text = object.FindInChildren<engine::Text>()) return text->text;
  return {};
}

std::optional<int> FirstNumber(const std::string& text) {
  const auto digit =
      std::find_if(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (digit == text.end()) return std::nullopt;
  int value = 0;
  // Stops at the first non-digit or once the value reaches 100000, so the result is at most 999999
  // and cannot overflow. "Level 12" gives 12 and "1-3" gives 1.
  for (auto it = digit; it != text.end() && std::isdigit(static_cast<unsigned char>(*it)) && value < 100000; ++it)
    value = value * 10 + (*it - '0');
  return value;
}

bool Showing(const engine::Button& button) { return button.running() && button.object().activeInTree(); }

}  // namespace

std::vector<LevelButton> FindLevelButtons(const engine::World& world) {
  std::vector<LevelButton> buttons;
  for (engine::SceneObject* object : world.FindAllByTag("LevelButton")) {
    auto* button = object->Find<engine::Button>();
    engine::SceneObject* label = object->child(0);
    if (!button || !label) continue;
    const auto* text = label->Find<engine::Text>();
    const auto number = text ? FirstNumber(text->text) : std::nullopt;
    if (!number) continue;
    // A button that cannot be pressed is still listed, with its flag false, so the caller can tell
    // a locked number from an absent one.
    buttons.push_back({button, *number, button->IsInteractable()});
  }
  // Stable, so buttons that show the same number keep the order in which the world returned them.
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const LevelButton& a, const LevelButton& b) { return a.number < b.number; });
  return buttons;
}

engine::Button* OpenLevelPanelPlay(const engine::World& world) {
  engine::SceneObject* panel = world.Find("LevelPanel");
  if (!panel || !panel->activeInTree()) return nullptr;
  if (engine::SceneObject* play = panel->FindChild("Play"))
    if (auto* button = play->Find<engine::Button>(); button && Showing(*button)) return button;
  // Reached when "Play" is absent, has no Button or is not showing. Only the first Button found is
  // considered; if that one is hidden the result is null.
  auto* button = panel->FindInChildren<engine::Button>();
  return button && Showing(*button) ? button : nullptr;
}

engine::Button* PanelControl(const engine::World& world, std::string_view panelTag, std::string_view name,
                             bool anyOtherwise) {
  engine::SceneObject* panel = world.FindByTag(panelTag);
  if (!panel || !panel->activeInTree()) return nullptr;
  std::vector<engine::Button*> live;
  for (engine::Button* button : panel->FindAllInChildren<engine::Button>()) {
    if (!Showing(*button) || !button->IsInteractable()) continue;
    if (SameWord(button->object().name(), name) || SameWord(LabelOf(button->object()), name)) return button;
    // Holds the usable buttons whose names did not match. After a full pass it holds them all, so
    // a size of one below means there is no doubt which to press; with two or more the answer is
    // null.
    live.push_back(button);
  }
  return anyOtherwise && live.size() == 1 ? live.front() : nullptr;
}

std::optional<engine::Vec2> ScreenCentre(const engine::SceneObject& control) {
  const auto* rect = control.Find<engine::RectNode>();
  if (!rect) return std::nullopt;
  return rect->screenRect().center();
}

bool Reachable(const engine::World& world, const engine::SceneObject& control) {
  const auto centre = ScreenCentre(control);
  const auto* router = world.Service<engine::PointerRouter>();
  if (!centre || !router) return false;
  const engine::SceneObject* hit = router->CastRay(*centre);
  // The ray may land on a part inside the control, such as its label, so a descendant counts as a
  // hit as well.
  return hit && (hit == &control || hit->node().IsChildOf(control.node()));
}

std::optional<Drag> ScrollTowards(const engine::World& world, const engine::SceneObject& control) {
  const auto* list = control.FindInParents<engine::ScrollView>();
  const auto centre = ScreenCentre(control);
  if (!list || !centre) return std::nullopt;
  const engine::RectNode* viewNode = list->viewport ? list->viewport.get() : list->object().Find<engine::RectNode>();
  if (!viewNode) return std::nullopt;
  const engine::Rect view = viewNode->screenRect();
  // Content moves with the pointer: up to bring a control from below.
  const float wanted = view.center().y - centre->y;
  // One drag covers at most 0.6 of the view's height, so a distant control takes several. With a
  // view 300 high centred at y 360 and a control at y 100, wanted is 260, reach is 180 and the
  // drag runs from y 270 to 450.
  const float reach = std::clamp(wanted, -0.6f * view.height, 0.6f * view.height);
  if (std::abs(reach) < 1.0f) return std::nullopt;
  // Tries columns near the side edges first, then further in, until both ends of the drag miss
  // every control; a press on a button would not be a press on the list.
  for (float fx : {0.06f, 0.94f, 0.15f, 0.85f, 0.3f, 0.7f}) {
    const float x = view.x + view.width * fx;
    const Drag drag{{x, view.center().y - reach * 0.5f}, {x, view.center().y + reach * 0.5f}};
    if (!IsOverControl(world, drag.from) && !IsOverControl(world, drag.to)) return drag;
  }
  return std::nullopt;
}

bool IsOverControl(const engine::World& world, engine::Vec2 screenPoint) {
  const auto* router = world.Service<engine::PointerRouter>();
  if (!router) return false;
  engine::SceneObject* hit = router->CastRay(screenPoint);
  // Looks up through the parents, so a hit on a label or icon inside a button counts as the
  // button.
  return hit && hit->FindInParents<engine::Control>() != nullptr;
}

}  // namespace Bot
