#pragma once
// The drawables of a root canvas in drawing order, with the clipping each one
// is under. Shared by drawing and hit-testing so the two always agree.

#include <vector>

#include "engine/render/camera.h"

namespace engine {

class Canvas;
class Drawable;

struct VisibleDrawable {
  Drawable* drawable = nullptr;
  bool clipped = false;
  Rect clipRect;
};

// Enabled drawables on active objects, parents before children, siblings in
// order, components in order. A disabled canvas below the root hides its tree.
std::vector<VisibleDrawable> CollectDrawables(const Canvas& root);

}  // namespace engine
