#pragma once
// One trail skin. Progress stores and matches skins by skinName alone, so
// names must be unique and must not contain a comma.

#include <string>

#include "engine/core/math.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

struct SkinScheme {
  std::string skinName;
  // Trail colour at the head; also the shop swatch when there is no icon.
  engine::Color skinStartColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color skinEndColor{0.0f, 0.0f, 0.0f, 0.0f};
  float trailWidth = 0.0f;
  // When set, replaces the trail's material and the colours are not applied.
  const engine::Material* customTrailMaterial = nullptr;
  const engine::Texture* previewIcon = nullptr;
  // Cost in stars.
  int price = 0;

  template <class V>
  void Fields(V& v) {
    v("skinName", skinName);
    v("skinStartColor", skinStartColor);
    v("skinEndColor", skinEndColor);
    v("trailWidth", trailWidth);
    v("customTrailMaterial", customTrailMaterial);
    v("previewIcon", previewIcon);
    v("price", price);
  }
};
