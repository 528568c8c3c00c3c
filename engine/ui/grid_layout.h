#pragma once
// Places the active children of its object in a grid of equal cells, as
// rows (startAxis Horizontal) or columns, from a start corner. With a fixed
// column count of 3 and cells 200 high, seven children make three rows and
// preferredHeight() is 600 (plus padding and spacing).
//
// The children's rectangles are driven: their anchors are set to the top-left
// of the grid, their size to cellSize and their anchoredPosition to their
// cell, whenever they are laid out. A child being destroyed takes no cell.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectNode;

struct Padding {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }

  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };

enum class GridAxis { Horizontal, Vertical };

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayout : public Component {
public:
  Padding padding;
  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  // Where the block of cells sits when the grid is larger than it.
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Flexible fits as many columns (rows) as the rectangle's width (height) allows.
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  template <class V>
  void Fields(V& v) {
    v("padding", padding);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("childAlignment", childAlignment);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
  }

  // The children that take cells, in child order.
  std::vector<RectNode*> layoutChildren() const;
  // Columns and rows of the cells in use now (0 without children).
  int columnCount() const;
  int rowCount() const;
  // The size the grid needs for its children, padding included.
  float preferredWidth() const;
  float preferredHeight() const;

  void OnCreate() override;

private:
  friend class RectNode;

  struct Cells {
    int count = 0;
    int perMainAxis = 1;
    int columns = 0;
    int rows = 0;
    Vec2 startOffset{0.0f};
  };
  Cells Compute(int count) const;
  // Constraint-driven counts before clamping to the children present.
  int FitColumns(float width) const;
  int FitRows(float height) const;
  int PreferredRows(int count) const;
  int PreferredColumns(int count) const;
  void Drive(const RectNode& child) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight);
ENGINE_ENUM_NAMES(engine::GridAxis, Horizontal, Vertical);
ENGINE_ENUM_NAMES(engine::GridConstraint, Flexible, FixedColumnCount, FixedRowCount);
