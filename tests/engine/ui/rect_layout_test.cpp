/*
 * Checks where anchored rectangles and grid cells land on the screen, with expected numbers worked
 * out by hand from a 1000 x 500 screen unless a test resizes it. Each test builds a canvas, hangs
 * rectangles under it, changes one input such as screen size, scale mode, parent or position, and
 * reads the resulting rectangles back. The reads follow the changes directly with no frame stepped
 * between, so the layout has to be current whenever it is asked for. Screen rectangles are in
 * pixels with y counted up from the bottom; canvas rectangles are in canvas units.
 */
#include <cmath>

#include "engine/ui/grid_layout.h"
#include "ui_fixture.h"

namespace {

using engine::Rect;
using engine::RectNode;
using engine::Vec2;
using engine::Vec3;
using uitest::ExpectRect;
using uitest::RectSpec;
using uitest::UiTest;

struct LayoutCase {
  const char* name;
  // Given in the order lower anchor, upper anchor, pivot, size offset, anchored position.
  RectSpec spec;
  Rect screen;
};

class RectLayout : public UiTest {};

// The size is the anchors' span of the parent plus the size offset, and the pivot sits at its own
// fraction of that span plus the anchored position. For the top-right case, the panel's corner is
// (950, 450), the offset moves the pivot to (940, 430), and taking off 100 x 50 gives (840, 380).
TEST_F(RectLayout, AnchorsPivotsAndSizesPlaceChildrenOfAStretchedPanel) {
  // Screen 1000 x 500; the panel stretches with a 50-pixel margin: (50, 50, 900, 400).
  const LayoutCase cases[] = {
      {"point anchor, centred", {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100, 50), Vec2(0)}, {450, 225, 100, 50}},
      {"top-right anchor and pivot", {Vec2(1), Vec2(1), Vec2(1), Vec2(100, 50), Vec2(-10, -20)}, {840, 380, 100, 50}},
      {"stretched along the bottom",
       {Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(-20, 30), Vec2(0, 5)},
       {60, 55, 880, 30}},
      {"stretched both ways", {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)}, {50, 50, 900, 400}},
      {"bottom-left pivot on the centre",
       {Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 100), Vec2(0)},
       {500, 250, 100, 100}},
      {"middle half of the width",
       {Vec2(0.25f, 0.5f), Vec2(0.75f, 0.5f), Vec2(0.5f), Vec2(0, 40), Vec2(0)},
       {275, 230, 450, 40}},
      // sizeOffset is shared out by the pivot: all of x on the left, all of y at the top.
      {"pivot shares out a stretched size",
       {Vec2(0), Vec2(1), Vec2(1, 0), Vec2(-100, -100), Vec2(0)},
       {150, 50, 800, 300}},
  };
  auto& canvas = MakeCanvas("Canvas");
  auto& panel = MakeRect("Panel", canvas.object(), {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(-100, -100), Vec2(0)});
  ExpectRect(panel.screenRect(), {50, 50, 900, 400});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& child = MakeRect(c.name, panel.object(), c.spec);
    ExpectRect(child.screenRect(), c.screen);
    ExpectRect(child.canvasRect(), c.screen);  // scale 1: canvas units are pixels
  }
}

// A change of screen size has to pass through two levels: the corner is placed against the canvas,
// and the inner rectangle is stretched inside it with 5 px on each side.
TEST_F(RectLayout, NestedRectsFollowTheirParentsWhenTheScreenChanges) {
  auto& canvas = MakeCanvas("Canvas");
  auto& corner = MakeRect("Corner", canvas.object(), {Vec2(1), Vec2(1), Vec2(1), Vec2(100, 50), Vec2(-10, -20)});
  auto& inner = MakeRect("Inner", corner.object(), {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(-10, -10), Vec2(0)});
  ExpectRect(inner.screenRect(), {895, 435, 90, 40});

  engine::Screen::SetSize(600, 800);
  // 600 - 10 - 100 = 490 and 800 - 20 - 50 = 730: the distance to the top-right corner is kept,
  // not the distance to the origin.
  ExpectRect(corner.screenRect(), {490, 730, 100, 50});
  ExpectRect(inner.screenRect(), {495, 735, 90, 40});
  EXPECT_EQ(corner.anchoredPosition(), Vec2(-10, -20));
}

TEST_F(RectLayout, CanvasScaleFollowsTheReferenceResolution) {
  struct ScaleCase {
    Vec2 reference;
    float match;
    int width;
    int height;
    float scale;
  };
  // A match of 0 takes the width ratio and 1 the height ratio; between them the ratios are blended
  // by their logarithms. For 2160 x 960 against 1080 x 1920 the ratios are 2 and 0.5, with
  // logarithms 1 and -1: a match of 0.5 gives 2^0 = 1, and 0.25 gives 2^(0.75 - 0.25) = 2^0.5. A
  // plain average would give 1.25 for the first.
  const ScaleCase cases[] = {
      {{800, 600}, 0.0f, 800, 600, 1.0f},
      {{800, 600}, 0.0f, 1600, 600, 2.0f},
      {{800, 600}, 0.0f, 400, 1200, 0.5f},
      {{800, 600}, 1.0f, 1600, 300, 0.5f},
      {{800, 600}, 0.5f, 1600, 1200, 2.0f},
      {{1080, 1920}, 0.5f, 2160, 960, 1.0f},
      {{1080, 1920}, 0.25f, 2160, 960, std::exp2(0.5f)},
  };
  auto& canvas = MakeCanvas("Canvas");
  canvas.scaling = engine::CanvasScaling::ScaleToScreen;
  auto& topRight = MakeRect("TopRight", canvas.object(), {Vec2(1), Vec2(1), Vec2(1), Vec2(100, 40), Vec2(-20, -10)});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    canvas.designSize = c.reference;
    canvas.matchWidthOrHeight = c.match;
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    const auto* root = canvas.object().Find<RectNode>();
    // The root rectangle is the screen measured in canvas units, so multiplying by the scale must
    // return the pixel size.
    EXPECT_NEAR(root->rect().width * c.scale, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(root->rect().height * c.scale, static_cast<float>(c.height), 1e-2f);
    // The child keeps its canvas-unit offsets from the corner; in pixels they scale.
    ExpectRect(topRight.screenRect(),
               {static_cast<float>(c.width) - 120 * c.scale, static_cast<float>(c.height) - 50 * c.scale, 100 * c.scale,
                40 * c.scale},
               1e-2f);
    // In canvas units only the corner moves: 120 is the width of 100 plus the 20 offset, and 50 is
    // the height of 40 plus the 10 offset.
    ExpectRect(topRight.canvasRect(),
               {static_cast<float>(c.width) / c.scale - 120, static_cast<float>(c.height) / c.scale - 50, 100, 40},
               1e-2f);
  }
  // Fitting the reference in the screen: the narrower direction decides.
  canvas.scaling = engine::CanvasScaling::FitDesignInScreen;
  canvas.designSize = {650, 720};
  // The scale is the smaller of the two ratios, and the match value is not applied here. At 390 x
  // 844 the ratios are 0.6 and about 1.17, so 0.6 is taken and the canvas becomes 650 units wide
  // and about 1407 high.
  const ScaleCase fits[] = {
      {{650, 720}, 0, 1280, 720, 1.0f},
      {{650, 720}, 0, 1920, 800, 800.0f / 720.0f},
      {{650, 720}, 0, 390, 844, 0.6f},
  };
  for (const auto& c : fits) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " fitted");
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    const auto* root = canvas.object().Find<RectNode>();
    // Taking the smaller ratio leaves at least the whole design size visible in both directions;
    // the spare room goes to the other one.
    EXPECT_GE(root->rect().width, 650.0f - 1e-2f);
    EXPECT_GE(root->rect().height, 720.0f - 1e-2f);
  }
  canvas.scaling = engine::CanvasScaling::FixedPixels;
  canvas.constantScaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.5f);
}

// The half-open test means that a point on the border shared by two touching rectangles belongs to
// just one of them.
TEST_F(RectLayout, ContainsScreenPointTakesLeftAndBottomEdgesOnly) {
  auto& canvas = MakeCanvas("Canvas");
  auto& box = MakeBox("Box", canvas.object(), 100, 200, 50, 20);
  struct PointCase {
    Vec2 p;
    bool inside;
  };
  // The box spans 100 to 150 across and 200 to 220 up, so x = 150 and y = 220 are already outside.
  const PointCase cases[] = {{{100, 200}, true},  {{149.9f, 219.9f}, true}, {{150, 210}, false},
                             {{120, 220}, false}, {{99.9f, 210}, false},    {{125, 199.9f}, false}};
  for (const auto& c : cases) EXPECT_EQ(box.RectangleContainsScreenPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(RectLayout, ScaleAndRotationOfNodesApplyToTheRectangle) {
  auto& canvas = MakeCanvas("Canvas", 0, 2.0f);  // 500 x 250 canvas units
  auto& box = MakeBox("Box", canvas.object(), 10, 20, 50, 25);
  ExpectRect(box.canvasRect(), {10, 20, 50, 25});
  ExpectRect(box.screenRect(), {20, 40, 100, 50});

  auto& centred = MakeRect("Centred", canvas.object(), {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100, 20), Vec2(0)});
  centred.node().localEulerAngles({0, 0, 90});
  // Turned a quarter: 20 wide and 100 high in canvas units, about the screen's centre.
  ExpectRect(centred.screenRect(), {480, 150, 40, 200}, 1e-2f);
  // This point is inside only once the box is turned, and the next one would be inside only if it
  // were not: unturned, the box spans 400 to 600 across and 230 to 270 up.
  EXPECT_TRUE(centred.RectangleContainsScreenPoint({500, 330}));
  EXPECT_FALSE(centred.RectangleContainsScreenPoint({580, 250}));
}

// A node's local position and a rectangle's anchored position describe the same placement, so
// writing the first has to update the second. Otherwise the next layout would put the panel back
// where its old anchored position says.
TEST_F(RectLayout, LocalPositionWrittenOnTheNodeBecomesTheAnchoredPosition) {
  auto& canvas = MakeCanvas("Canvas");
  auto& list = MakeRect("List", canvas.object(), {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)});
  auto& button =
      MakeRect("Button", list.object(), {Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f), Vec2(80, 40), Vec2(0, 100)});
  auto& panel = MakeRect("Panel", canvas.object(), {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(300, 200), Vec2(0, 0)});

  // Re-parented keeping its layout values, then placed 360 units above the button's pivot.
  panel.node().Reparent(&button.node(), false);
  // Measured from the parent's pivot. The button's pivot is its centre and the panel is anchored
  // to that centre too, so here the local and the anchored position are the same numbers.
  panel.node().localPosition({0, 360, 0});
  EXPECT_EQ(panel.object().parent(), &button.object());
  ExpectRect(panel.screenRect(), {500 - 150, 100 + 360 - 100, 300, 200});
  EXPECT_EQ(panel.anchoredPosition(), Vec2(0, 360));

  // Kept relative to the anchors when the parent moves or the screen changes.
  button.anchoredPosition({100, 50});
  ExpectRect(panel.screenRect(), {600 - 150, 50 + 360 - 100, 300, 200});
  engine::Screen::SetSize(800, 500);
  // The list's centre moves from 500 to 400, and the button 100 to its right carries the panel to
  // 500.
  ExpectRect(panel.screenRect(), {500 - 150, 50 + 360 - 100, 300, 200});
}

TEST_F(RectLayout, ReparentingKeepingWorldPositionKeepsTheScreenRect) {
  auto& canvas = MakeCanvas("Canvas");
  auto& a = MakeBox("A", canvas.object(), 100, 100, 200, 200);
  auto& b = MakeBox("B", canvas.object(), 600, 50, 300, 300);
  auto& item = MakeBox("Item", a.object(), 10, 10, 20, 20);
  ExpectRect(item.screenRect(), {110, 110, 20, 20});
  // Passing true keeps the place on the screen, so the offset from the new parent has to change:
  // relative to B the item's corner becomes (-490, 60).
  item.node().Reparent(&b.node(), true);
  ExpectRect(item.screenRect(), {110, 110, 20, 20});
  // The item now follows B, moving right by the same 100 px.
  b.anchoredPosition({700, 50});
  ExpectRect(item.screenRect(), {210, 110, 20, 20});
}

TEST_F(RectLayout, SetSizeWithCurrentAnchorsSetsTheHeightKeepingTheWidth) {
  auto& canvas = MakeCanvas("Canvas");
  auto& content =
      MakeRect("Content", canvas.object(), {Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(-100, 50), Vec2(0)});
  // With both vertical anchors at the top, the span is zero and the size offset is the height
  // itself. The pivot is on the top edge, so the content grows downwards and ends below the
  // screen.
  content.SetSizeWithCurrentAnchors(RectNode::Axis::Vertical, 600);
  ExpectRect(content.screenRect(), {50, 500 - 600, 900, 600});
  content.SetSizeWithCurrentAnchors(RectNode::Axis::Horizontal, 400);
  EXPECT_FLOAT_EQ(content.rect().width, 400);
  // The anchors span the canvas's 1000 units, so a width of 400 needs an offset of 400 - 1000.
  EXPECT_FLOAT_EQ(content.sizeOffset().x, -600);
}

class GridLayoutTest : public UiTest {
protected:
  engine::GridLayout& MakeGrid(int children) {
    auto& canvas = MakeCanvas("Canvas");
    auto& area = MakeRect("Area", canvas.object(), {Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(900, 100), Vec2(50, -20)});
    auto& grid = area.object().Attach<engine::GridLayout>();
    grid.cellSize = {300, 200};
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    // The boxes' own position and size do not matter, because the grid overwrites both.
    for (int i = 0; i < children; ++i) MakeBox("Entry" + std::to_string(i), area.object(), 0, 0, 10, 10);
    return grid;
  }
};

TEST_F(GridLayoutTest, RowsOfThreeNeedTwoHundredUnitsEach) {
  struct Case {
    int children;
    int rows;
    float height;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 1, 200}, Case{3, 1, 200}, Case{4, 2, 400}, Case{7, 3, 600}}) {
    SCOPED_TRACE(c.children);
    // A world for each case, so that no children are left over from the one before.
    engine::testing::HeadlessWorld fresh;
    auto& canvas = fresh.Create("Canvas");
    canvas.Attach<RectNode>();
    canvas.Attach<engine::Canvas>().scaling = engine::CanvasScaling::FixedPixels;
    auto& area = fresh.Create("Area", &canvas);
    area.Attach<RectNode>().sizeOffset({900, 100});
    auto& grid = area.Attach<engine::GridLayout>();
    grid.cellSize = {300, 200};
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    for (int i = 0; i < c.children; ++i) fresh.Create("Entry", &area).Attach<RectNode>();
    // Rows are the children divided by three, rounded up, so a fourth child opens a second row
    // while none at all gives no rows and no height.
    EXPECT_EQ(grid.rowCount(), c.rows);
    EXPECT_FLOAT_EQ(grid.preferredHeight(), c.height);
  }
}

TEST_F(GridLayoutTest, CellsFillRowsFromTheTopLeft) {
  auto& grid = MakeGrid(7);
  // The area's top-left corner is at (50, 480) on the screen.
  const auto children = grid.layoutChildren();
  ASSERT_EQ(children.size(), 7u);
  ExpectRect(children[0]->screenRect(), {50, 280, 300, 200});
  ExpectRect(children[2]->screenRect(), {650, 280, 300, 200});
  // Index 4 is the second cell of the second row: x is 50 + 300 and y is 480 - 2 * 200. The cell
  // at index 6 goes below the screen, as rows are not limited by the area's height.
  ExpectRect(children[4]->screenRect(), {350, 80, 300, 200});
  ExpectRect(children[6]->screenRect(), {50, -120, 300, 200});
  // The grid places a child by rewriting its anchors and size, so values set on it by hand do not
  // last.
  EXPECT_EQ(children[4]->anchors().min, Vec2(0, 1));
  EXPECT_EQ(children[4]->sizeOffset(), Vec2(300, 200));
}

TEST_F(GridLayoutTest, SpacingPaddingAndSkippedChildrenChangeTheLayout) {
  auto& grid = MakeGrid(5);
  grid.spacing = {10, 20};
  grid.padding = {5, 5, 30, 40};
  auto children = grid.layoutChildren();
  // Held by reference to the object, since the list is fetched again below and index 1 then means
  // another child.
  engine::SceneObject& hidden = children[1]->object();
  hidden.active(false);
  w.world().Destroy(children[3]->object());  // still a child until the frame ends, but takes no cell
  children = grid.layoutChildren();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[1]->object().name(), "Entry2");
  // Entry2 moves up into the second cell: 310 is one cell of 300 plus a spacing of 10, and 30 is
  // the top padding.
  ExpectRect(children[1]->screenRect(), {50 + 5 + 310, 480 - 30 - 200, 300, 200});
  EXPECT_EQ(grid.rowCount(), 1);
  EXPECT_FLOAT_EQ(grid.preferredHeight(), 30 + 40 + 200);
  hidden.active(true);
  grid.constraintCount = 2;
  // Entries 0, 1, 2 and 4 now fill two columns twice. Spacing counts only between rows, so it is
  // added once.
  EXPECT_EQ(grid.rowCount(), 2);
  EXPECT_FLOAT_EQ(grid.preferredHeight(), 30 + 40 + 200 * 2 + 20);
}

TEST_F(GridLayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
  auto& grid = MakeGrid(7);
  grid.constraint = engine::GridConstraint::Flexible;
  grid.cellSize = {200, 100};
  grid.spacing = {25, 0};
  // 900 wide: 4 cells of 200 with 25 between take 875.
  EXPECT_EQ(grid.columnCount(), 4);
  // A fifth column would need 1100 units, so seven children take two rows, and index 5 is the
  // second cell of the lower one.
  EXPECT_EQ(grid.rowCount(), 2);
  EXPECT_FLOAT_EQ(grid.preferredHeight(), 200);
  ExpectRect(grid.layoutChildren()[5]->screenRect(), {50 + 225, 480 - 200, 200, 100});
}

}  // namespace
