/*
 * Builds at most one quad for an image: the sprite, if there is one, supplies texture and UVs, and
 * a Filled image is then cut to its fraction or marked for a radial fill.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Clamped again on reading because Fields hands fillAmount_ itself to the visitor, past the
// setter. NaN is tested first, as std::clamp would let it through.
float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::fillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::AppendQuads(const UiDrawContext& context, std::vector<UiQuad>& out) {
  UiQuad q = RectQuad(context);
  if (sprite) {
    q.texture = sprite->texture;
    q.uvRect = sprite->uvRect();
  }
  if (type == ImageType::Filled) {
    const float amount = fillAmount();
    if (!(amount > 0.0f)) return;
    switch (fillMethod) {
      case ImageFillMethod::Horizontal:
        // For an amount of 0.25, origin 1 passes x from 0.75 to 1; other values pass 0 to 0.25.
        if (fillOrigin == 1)
          CutQuad(q, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
        else
          CutQuad(q, {0.0f, 0.0f}, {amount, 1.0f});
        break;
      case ImageFillMethod::Vertical:
        if (fillOrigin == 1)
          CutQuad(q, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
        else
          CutQuad(q, {0.0f, 0.0f}, {1.0f, amount});
        break;
      case ImageFillMethod::Radial360:
        q.radialFill = amount < 1.0f;
        q.fillAmount = amount;
        q.fillOrigin = std::clamp(fillOrigin, 0, 3);
        q.fillClockwise = fillClockwise;
        break;
    }
  }
  out.push_back(q);
}

}  // namespace engine
