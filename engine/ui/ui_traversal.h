#pragma once
// The graphics of a root canvas in drawing order, with the clipping each one
// is under. Shared by drawing and hit-testing so the two always agree.

#include <vector>

#include "engine/render/camera.h"

namespace engine {

class Canvas;
class Graphic;

struct VisibleGraphic {
  Graphic* graphic = nullptr;
  bool clipped = false;
  Rect clipRect;
};

// Enabled graphics on active objects, parents before children, siblings in
// order, components in order. A disabled canvas below the root hides its tree.
std::vector<VisibleGraphic> CollectGraphics(const Canvas& root);

}  // namespace engine
