#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::fillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

namespace {

template <class P>
P Bilinear(const std::array<P, 4>& c, Vec2 uv) {
  const P bottom = c[0] + (c[3] - c[0]) * uv.x;
  const P top = c[1] + (c[2] - c[1]) * uv.x;
  return bottom + (top - bottom) * uv.y;
}

// Keeps the part of the quad between `lo` and `hi`, in 0..1 of its own span.
void Cut(UiQuad& q, Vec2 lo, Vec2 hi) {
  const std::array<Vec2, 4> at{lo, Vec2(lo.x, hi.y), hi, Vec2(hi.x, lo.y)};
  const auto corners = q.corners;
  const auto world = q.worldCorners;
  Vec2 min = Bilinear(corners, at[0]);
  Vec2 max = min;
  for (std::size_t i = 0; i < 4; ++i) {
    q.corners[i] = Bilinear(corners, at[i]);
    q.worldCorners[i] = Bilinear(world, at[i]);
    min = glm::min(min, q.corners[i]);
    max = glm::max(max, q.corners[i]);
  }
  q.screenRect = {min.x, min.y, max.x - min.x, max.y - min.y};
  const Rect uv = q.uvRect;
  q.uvRect = {uv.x + uv.width * lo.x, uv.y + uv.height * lo.y, uv.width * (hi.x - lo.x), uv.height * (hi.y - lo.y)};
}

}  // namespace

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
        if (fillOrigin == 1)
          Cut(q, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
        else
          Cut(q, {0.0f, 0.0f}, {amount, 1.0f});
        break;
      case ImageFillMethod::Vertical:
        if (fillOrigin == 1)
          Cut(q, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
        else
          Cut(q, {0.0f, 0.0f}, {1.0f, amount});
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
