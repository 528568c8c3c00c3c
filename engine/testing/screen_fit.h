#pragma once
// Whether what the UI shows now fits the screen for a finger: every quad the
// root canvases draw (cut to the clipping it is under) lies on the screen;
// every control a player can press or drag (buttons, sliders) is at least
// `minTarget` pixels each way, with the part of it not scrolled out of its
// view on the screen; and no two controls the pointer reaches overlap (a
// backdrop several times the size of what it holds is not counted). Each
// fault is one line naming the objects, their rectangles and the screen's size.

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::testing {

std::vector<std::string> ScreenFitFaults(World& world, float minTarget);

// Whether the root canvas on `panel` dims what lies beneath it: the first
// quad it draws covers the whole screen at `minOpacity` or more. Empty when
// it does; otherwise one line saying what it draws first.
std::vector<std::string> ShadeFaults(const SceneObject& panel, float minOpacity);

}  // namespace engine::testing
