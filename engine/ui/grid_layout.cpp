/*
 * Places children in equal cells, working everything out afresh from the current child list rather
 * than storing a layout. Drive handles one child per call: it finds the child's index, gets the
 * grid's shape from Compute and writes the child's anchors, size and position. The preferred sizes
 * take their line counts from PreferredColumns and PreferredRows instead, which follow the
 * constraint and not the start axis.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_node.h"

namespace engine {

namespace {

// Rounds up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines. A divisor of zero or less
// returns a instead of dividing.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

}  // namespace

std::vector<RectNode*> GridLayout::layoutChildren() const {
  std::vector<RectNode*> out;
  for (SceneNode* child : node().children()) {
    SceneObject& o = child->object();
    if (!o.active() || o.destructionPending()) continue;
    if (auto* rt = o.Find<RectNode>()) out.push_back(rt);
  }
  return out;
}

int GridLayout::FitColumns(float width) const {
  const float step = cellSize.x + spacing.x;
  // The negated test also catches NaN. With no positive step the count is in effect unlimited, yet
  // small enough that CeilDiv can add a child count without overflow.
  if (!(step > 0.0f)) return 1 << 30;
  // One spacing is added because n cells have n - 1 gaps: width 320 with cells of 100 and spacing
  // 10 gives 330 / 110 = 3 columns. The 0.001 keeps a rounding error from losing a cell that just
  // fits.
  const float fit = std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / step);
  // The cap comes before the cast because converting a float beyond int's range is undefined. At
  // least one column remains, however narrow the grid.
  return std::max(1, static_cast<int>(std::min(fit, 1e9f)));
}

int GridLayout::FitRows(float height) const {
  const float step = cellSize.y + spacing.y;
  if (!(step > 0.0f)) return 1 << 30;
  const float fit = std::floor((height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) / step);
  return std::max(1, static_cast<int>(std::min(fit, 1e9f)));
}

GridLayout::Cells GridLayout::Compute(int count) const {
  const auto* own = object().Find<RectNode>();
  const Rect r = own ? own->rect() : Rect{};
  const int fixed = std::max(1, constraintCount);
  int cellsX = 1;
  int cellsY = 1;
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      cellsX = fixed;
      cellsY = std::max(1, CeilDiv(count, fixed));
      break;
    case GridConstraint::FixedRowCount:
      cellsY = fixed;
      cellsX = std::max(1, CeilDiv(count, fixed));
      break;
    case GridConstraint::Flexible:
      cellsX = FitColumns(r.width);
      cellsY = FitRows(r.height);
      break;
  }

  Cells c;
  c.count = count;
  if (startAxis == GridAxis::Horizontal) {
    // The line length stays unclamped for Drive's index arithmetic, while columns counts the cells
    // in use: a length of 3 with 2 children gives 2 columns.
    c.perMainAxis = cellsX;
    c.columns = std::min(cellsX, count);
    c.rows = CeilDiv(count, cellsX);
  } else {
    c.perMainAxis = cellsY;
    c.rows = std::min(cellsY, count);
    c.columns = CeilDiv(count, cellsY);
  }
  const Vec2 required{
      static_cast<float>(c.columns) * cellSize.x + static_cast<float>(std::max(0, c.columns - 1)) * spacing.x,
      static_cast<float>(c.rows) * cellSize.y + static_cast<float>(std::max(0, c.rows - 1)) * spacing.y};
  const Vec2 available{r.width - static_cast<float>(padding.horizontal()),
                       r.height - static_cast<float>(padding.vertical())};
  // The free space is split by the alignment's fraction: 400 available, 320 required and a
  // fraction of 0.5 shift the block by 40. When the cells overflow, the difference is negative and
  // the block moves out past the padding.
  c.startOffset = {
      static_cast<float>(padding.left) + (available.x - required.x) * HorizontalFraction(childAlignment),
      static_cast<float>(padding.top) + (available.y - required.y) * VerticalFractionFromTop(childAlignment)};
  return c;
}

int GridLayout::columnCount() const { return Compute(static_cast<int>(layoutChildren().size())).columns; }

int GridLayout::rowCount() const { return Compute(static_cast<int>(layoutChildren().size())).rows; }

int GridLayout::PreferredRows(int count) const {
  const int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount: return CeilDiv(count, fixed);
    case GridConstraint::FixedRowCount: return fixed;
    case GridConstraint::Flexible: {
      const auto* own = object().Find<RectNode>();
      // The rows depend on the current width, so preferredHeight changes when the grid is resized.
      return CeilDiv(count, FitColumns(own ? own->rect().width : 0.0f));
    }
  }
  return 0;
}

int GridLayout::PreferredColumns(int count) const {
  const int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount: return fixed;
    case GridConstraint::FixedRowCount: return CeilDiv(count, fixed);
    // Aims at a near-square block whatever the current width: 7 children give a root of about
    // 2.65, so 3 columns.
    case GridConstraint::Flexible: return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  }
  return 0;
}

float GridLayout::preferredWidth() const {
  const int columns = PreferredColumns(static_cast<int>(layoutChildren().size()));
  return static_cast<float>(padding.horizontal()) + static_cast<float>(columns) * cellSize.x +
         static_cast<float>(std::max(0, columns - 1)) * spacing.x;
}

float GridLayout::preferredHeight() const {
  const int rows = PreferredRows(static_cast<int>(layoutChildren().size()));
  return static_cast<float>(padding.vertical()) + static_cast<float>(rows) * cellSize.y +
         static_cast<float>(std::max(0, rows - 1)) * spacing.y;
}

void GridLayout::OnCreate() { EnsureRectNode(object()); }

void GridLayout::Drive(const RectNode& child) const {
  const auto children = layoutChildren();
  const auto it = std::find(children.begin(), children.end(), &child);
  // A child that takes no cell, such as an inactive one, keeps its rectangle as it is.
  if (it == children.end()) return;
  const int index = static_cast<int>(it - children.begin());
  const Cells c = Compute(static_cast<int>(children.size()));

  // With lines of 3, index 4 lands at x 1, y 1 for a horizontal start axis; a vertical one swaps
  // the roles of quotient and remainder.
  int x = startAxis == GridAxis::Horizontal ? index % c.perMainAxis : index / c.perMainAxis;
  int y = startAxis == GridAxis::Horizontal ? index / c.perMainAxis : index % c.perMainAxis;
  // Mirroring uses the columns in use, so with 3 of them x 0 becomes 2 and the block itself stays
  // in place.
  if (startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight) x = c.columns - 1 - x;
  if (startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight) y = c.rows - 1 - y;

  const float left = c.startOffset.x + (cellSize.x + spacing.x) * static_cast<float>(x);
  const float top = c.startOffset.y + (cellSize.y + spacing.y) * static_cast<float>(y);
  child.anchors_ = Anchors::At(Vec2(0.0f, 1.0f));
  child.sizeOffset_ = cellSize;
  // The cell is measured down from the top but the position runs upward, hence the minus sign. The
  // pivot picks the point inside the cell: top 100, height 100 and pivot 0.5 give y -150.
  child.anchoredPosition_ = {left + cellSize.x * child.pivot_.x, -(top + cellSize.y * (1.0f - child.pivot_.y))};
  child.anchoredDirty_ = true;
}

}  // namespace engine
