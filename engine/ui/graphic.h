#pragma once
// The base of everything a canvas draws: a colour, whether it takes pointer
// hits, an optional material, and the quads it adds to its canvas's list.
// A graphic needs a RectTransform on its object; one is added if missing.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_quad.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

// Where a graphic is being drawn: its root canvas and the clipping that
// RectMask2D components above it impose.
struct UiDrawContext {
  const Canvas* canvas = nullptr;
  bool clipped = false;
  Rect clipRect;
};

class Graphic : public Component {
public:
  Color color{1.0f};
  bool raycastTarget = true;
  const Material* material = nullptr;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // The colour a Selectable lays over this graphic for its state; drawn as
  // color × tintColor. White when nothing tints it.
  Color tintColor() const { return tint_; }
  void tintColor(Color tint) { tint_ = tint; }

  virtual void AppendQuads(const UiDrawContext& context, std::vector<UiQuad>& out) = 0;
  // Whether a pointer at this screen point hits the graphic: inside its
  // rectangle, unless a kind of graphic says otherwise.
  virtual bool Raycast(Vec2 screenPoint) const;

  void OnCreate() override;

protected:
  template <class V>
  void GraphicFields(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
    v("material", material);
  }
  // A quad over the whole rectangle, coloured color × tint, without texture.
  UiQuad RectQuad(const UiDrawContext& context) const;

private:
  Color tint_{1.0f};
};

}  // namespace engine
