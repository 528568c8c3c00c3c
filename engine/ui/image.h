#pragma once
// A picture on a canvas: a sprite (or none, for a plain rectangle of the
// colour) tinted by `color`, optionally drawn with a material, and optionally
// filled only in part.

#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/ui/drawable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_quad.h"

namespace engine {

enum class ImageType { Simple, Filled };

class Image : public Drawable {
public:
  // nullptr draws the rectangle in the colour alone.
  const Sprite* sprite = nullptr;
  // fillAmount applies to Filled images only.
  ImageType type = ImageType::Simple;
  ImageFillMethod fillMethod = ImageFillMethod::Radial360;
  // See UiQuad: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  // The filled fraction, kept in [0, 1].
  float fillAmount() const;
  void fillAmount(float amount);

  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
    DrawableFields(v);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount_);
  }

  void AppendQuads(const UiDrawContext& context, std::vector<UiQuad>& out) override;

private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, Simple, Filled);
