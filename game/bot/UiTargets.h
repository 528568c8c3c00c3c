#pragma once
// Where the controls a player presses are on the screen: the level buttons of
// the menu and its level panel's play control, and the play, resume and menu
// controls of the level's panels. Found the way a player finds them, by what
// they show, and pressed at their centre through the pointer.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Button;
class SceneObject;
class World;
}  // namespace engine

namespace Bot {

struct LevelButton {
  engine::Button* button = nullptr;
  // As its label shows it: 1 for the first level.
  int number = 0;
  bool interactable = false;
};

// The menu's level buttons in the order of their numbers: the objects tagged
// "LevelButton" with a Button, numbered by the first number in the text of
// their first child.
std::vector<LevelButton> FindLevelButtons(const engine::World& world);

// The level panel's play control when the panel is open: its child "Play", or
// failing that its first Button.
engine::Button* OpenLevelPanelPlay(const engine::World& world);

// The interactable Button on the panel tagged `panelTag` (which must be
// showing) whose object or label is named `name`, ignoring case; failing that,
// when `anyOtherwise`, the panel's only interactable Button.
engine::Button* PanelControl(const engine::World& world, std::string_view panelTag, std::string_view name,
                             bool anyOtherwise);

// The centre of a control's rectangle in screen pixels (origin bottom-left).
std::optional<engine::Vec2> ScreenCentre(const engine::SceneObject& control);

// Whether a press at the control's centre reaches it: it is neither
// scrolled out of its list nor covered by something else.
bool Reachable(const engine::World& world, const engine::SceneObject& control);

// A drag, from and to, in screen pixels, on an empty part of the scrolling
// list that holds the control, bringing the control towards the middle of
// the list; none when the control is in no list.
struct Drag {
  engine::Vec2 from{0.0f};
  engine::Vec2 to{0.0f};
};
std::optional<Drag> ScrollTowards(const engine::World& world, const engine::SceneObject& control);

// Whether a press at the screen point would land on a pointer-operated
// control (a button, a slider) rather than on the field.
bool IsOverControl(const engine::World& world, engine::Vec2 screenPoint);

}  // namespace Bot
