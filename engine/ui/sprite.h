#pragma once
// A picture for an Image: a texture, or a rectangle of one (an atlas entry).
// Sprites are assets: whoever loads them keeps them alive while images show them.

#include <string>

#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
  const Texture* texture = nullptr;
  // The part of the texture, in pixels with the origin bottom-left; an empty
  // rectangle stands for the whole texture.
  Rect rect;
  std::string name;

  // `rect` in 0..1 texture coordinates.
  Rect uvRect() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0 || rect.width <= 0.0f || rect.height <= 0.0f)
      return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
  }

  template <class V>
  void Fields(V& v) {
    v("texture", texture);
    v("rect", rect);
    v("name", name);
  }
};

}  // namespace engine
