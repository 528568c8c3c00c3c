#pragma once
// Whether what the UI shows now fits the screen for a finger: every quad the
// root canvases draw (cut to the clipping it is under) lies on the screen, and
// every control a player can press or drag (buttons, sliders) is at least `minTarget` pixels each way,
// with the part of it not scrolled out of its view on the screen. Each fault
// is one line naming the object, its rectangle and the screen's size.

#include <string>
#include <vector>

namespace engine {
class World;
}  // namespace engine

namespace engine::testing {

std::vector<std::string> ScreenFitFaults(World& world, float minTarget);

}  // namespace engine::testing
