#pragma once
// The base of everything a canvas draws: a colour, whether it takes pointer
// hits, an optional material, and the quads it adds to its canvas's list.
// A drawable needs a RectNode on its object; one is added if missing.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_quad.h"

namespace engine {

class Canvas;
class Material;
class RectNode;

// Where a drawable is being drawn: its root canvas and the clipping that
// ClipRect components above it impose.
struct UiDrawContext {
  const Canvas* canvas = nullptr;
  bool clipped = false;
  Rect clipRect;
};

class Drawable : public Component {
public:
  Color color{1.0f};
  bool pointerTarget = true;
  const Material* material = nullptr;

  RectNode* rectNode() const;
  Canvas* canvas() const;

  // The colour a Control lays over this drawable for its state; drawn as
  // color × tintColor. White when nothing tints it.
  Color tintColor() const { return tint_; }
  void tintColor(Color tint) { tint_ = tint; }

  virtual void AppendQuads(const UiDrawContext& context, std::vector<UiQuad>& out) = 0;
  // Whether a pointer at this screen point hits the drawable: inside its
  // rectangle, unless a kind of drawable says otherwise.
  virtual bool CastRay(Vec2 screenPoint) const;

  void OnCreate() override;

protected:
  template <class V>
  void DrawableFields(V& v) {
    v("color", color);
    v("pointerTarget", pointerTarget);
    v("material", material);
  }
  // A quad over the whole rectangle, coloured color × tint, without texture.
  UiQuad RectQuad(const UiDrawContext& context) const;

private:
  Color tint_{1.0f};
};

}  // namespace engine
