#pragma once
// A polyline drawn as a ribbon: positions in world space (or in the node's
// local space when useWorldSpace is off), optionally closed into a loop.
// Along the line t runs from 0 at the first position (startWidth,
// startColor) to 1 at the last (endWidth, endColor), by distance.

#include <span>
#include <string_view>
#include <vector>

#include "engine/render/line_style.h"
#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"

namespace engine {

class LineRenderer : public Renderer, public LineStyle {
public:
  bool useWorldSpace = true;
  bool loop = false;

  template <class V>
  void Fields(V& v) {
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("widthMultiplier", widthMultiplier);
    v("startColor", startColor);
    v("endColor", endColor);
    v("alignment", alignment);
    v("textureMode", textureMode);
    v("textureScale", textureScale);
    v("positions", positions_);
    MaterialField(v);
  }

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with (0, 0, 0) points or cuts from the end; negative counts as 0.
  void positionCount(int count);
  // Out of range: an error is logged; Get returns (0, 0, 0).
  Vec3 GetPosition(int index) const;
  void SetPosition(int index, Vec3 position);
  const std::vector<Vec3>& GetPositions() const { return positions_; }
  // Copies as many positions as fit; returns how many it copied.
  int GetPositions(std::span<Vec3> out) const;
  // Sets the first positions from the span; the count is kept, so extra
  // values are ignored and missing ones keep their old value.
  void SetPositions(std::span<const Vec3> positions);

  // The positions in world space, whatever useWorldSpace says.
  std::vector<Vec3> WorldPositions() const;

  // The ribbon to draw, seen from `viewPosition` (ribbon.h).
  ColoredGeometry BuildGeometry(Vec3 viewPosition) const;

protected:
  std::string_view defaultShaderName() const override { return "Trail"; }

private:
  std::vector<Vec3> positions_;
};

}  // namespace engine
