#pragma once
// Rectangles in screen, viewport and UI space.

#include <string>

#include "engine/core/math.h"

namespace engine {

// An axis-aligned rectangle: corner (x, y), the lowest coordinates, and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 position() const { return {x, y}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Lower edges inside, upper edges outside, so tiled rectangles never share a point.
  bool Contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("width", width);
    v("height", height);
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// "(x:0.00, y:0.00, width:1920.00, height:1080.00)": the form log lines show.
std::string ToString(const Rect& rect);

}  // namespace engine
