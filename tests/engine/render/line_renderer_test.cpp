/*
 * Tests the line renderer at two levels: as a component on a node in a headless world, and as the
 * free functions that turn a path into a triangle ribbon. The component tests set the position
 * count first, write points into it, then read them back raw, in world space or as built geometry.
 * The ribbon tests pass plain vectors to BuildRibbon and PolylineFractions and need no world. For
 * paths of two or more points, the expected sizes are two vertices a point and six indices a
 * segment.
 */
#include "engine/render/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/render/ribbon.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

class LineTest : public ::testing::Test {
protected:
  LineTest() : line(w.Create("AnimatedCircle").Attach<LineRenderer>()) {}
  // Must stay declared before `line`: members are initialised in declaration order, and the
  // reference is bound to a component made in this world.
  testing::HeadlessWorld w;
  LineRenderer& line;
};

TEST_F(LineTest, PositionsAreSetByCountAndIndex) {
  EXPECT_EQ(line.positionCount(), 0);
  line.positionCount(3);
  EXPECT_EQ(line.GetPositions(), (std::vector<Vec3>(3, Vec3(0.0f))));
  const std::vector<Vec3> points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  line.SetPositions(points);  // the count stays 3
  EXPECT_EQ(line.GetPositions(), (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  line.SetPosition(1, {9, 9, 9});
  EXPECT_EQ(line.GetPosition(1), Vec3(9, 9, 9));
  // A shorter list overwrites only the leading positions: index 0 changes, while index 2 keeps {3,
  // 0, 0} from the longer list.
  line.SetPositions(std::vector<Vec3>{{5, 5, 5}});
  EXPECT_EQ(line.GetPosition(0), Vec3(5, 5, 5));
  EXPECT_EQ(line.GetPosition(2), Vec3(3, 0, 0));
  // The result is the number of positions copied, limited by the buffer: 2 here, although the line
  // has 3.
  std::vector<Vec3> two(2);
  EXPECT_EQ(line.GetPositions(two), 2);

  // The valid indices are 0 to 2. A write past them is logged as an error and does not grow the
  // line.
  line.SetPosition(3, {1, 1, 1});
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "LineRenderer.SetPosition: index 3 is out of range for 3 positions"));
  // A negative count is taken as zero.
  line.positionCount(-4);
  EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(LineTest, LocalPositionsFollowTheNode) {
  line.positionCount(1);
  line.SetPosition(0, {1, 0, 0});
  line.node().position({0, 5, 0});
  // Positions count as world space by default, so moving the node leaves them alone. Once the flag
  // is off, the node's {0, 5, 0} is added.
  EXPECT_EQ(line.WorldPositions()[0], Vec3(1, 0, 0));
  line.useWorldSpace = false;
  EXPECT_EQ(line.WorldPositions()[0], Vec3(1, 5, 0));
}

TEST_F(LineTest, AClosedLoopJoinsItsEnds) {
  line.loop = true;
  line.startWidth = line.endWidth = 0.5f;
  const std::vector<Vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  line.positionCount(4);
  line.SetPositions(square);
  const ColoredGeometry g = line.BuildGeometry({0.5f, 0.5f, -10.0f});
  ASSERT_EQ(g.vertices.size(), 10u) << "the first point is repeated to close the loop";
  // Four segments of two triangles each: 4 * 6 = 24. Left open, the square has three segments and
  // 18 indices.
  EXPECT_EQ(g.indices.size(), 24u);
  // Vertices 8 and 9 belong to the repeated first point. It ends the path, so u is 1 there, not
  // the 0 of the first pair, and their midpoint is the path point itself.
  EXPECT_FLOAT_EQ(g.vertices[8].uv.x, 1.0f);
  EXPECT_EQ((g.vertices[8].position + g.vertices[9].position) * 0.5f, Vec3(0, 0, 0));

  line.loop = false;
  EXPECT_EQ(line.BuildGeometry({0.5f, 0.5f, -10.0f}).indices.size(), 18u);
}

TEST(Ribbon, IsWidthApartAcrossThePathAndFacesTheViewer) {
  const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  const std::vector<float> widths{2.0f, 1.0f, 0.0f};
  const std::vector<Color> colours{Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
  RibbonStyle style;
  style.viewPosition = {1, 0, -5};
  const ColoredGeometry g = BuildRibbon(points, widths, colours, style);
  ASSERT_EQ(g.vertices.size(), 6u);
  ASSERT_EQ(g.indices.size(), 12u);
  // Widths are full widths: the first pair is 2 apart, so each vertex lies 1 from the path.
  EXPECT_NEAR(glm::distance(g.vertices[0].position, g.vertices[1].position), 2.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(g.vertices[2].position, g.vertices[3].position), 1.0f, 1e-5f);
  // Across the path and across the view: here, along y.
  EXPECT_NEAR(std::abs(g.vertices[0].position.y), 1.0f, 1e-5f);
  // Vertices 2k and 2k + 1 belong to point k, so vertex 3 has the colour of point 1.
  EXPECT_EQ(g.vertices[3].color, Color(0, 1, 0, 1));
  // u by distance along the path, v across it.
  EXPECT_FLOAT_EQ(g.vertices[2].uv.x, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.vertices[1].uv.y, 1.0f);
  for (std::size_t k = 0; k < g.indices.size(); k += 3) {
    const Vec3 a = g.vertices[g.indices[k]].position, b = g.vertices[g.indices[k + 1]].position,
               c = g.vertices[g.indices[k + 2]].position;
    // The cross product points out of the triangle's front side, so a positive dot product means
    // the viewer sees that side.
    const Vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) < 1e-6f) continue;  // the tip has no width
    EXPECT_GT(glm::dot(face, style.viewPosition - a), 0.0f) << "triangle " << k / 3;
  }
}

TEST(Ribbon, TilingAndTransformZAlignment) {
  const std::vector<Vec3> points{{0, 0, 0}, {0, 2, 0}};
  const std::vector<float> widths{1.0f, 1.0f};
  const std::vector<Color> colours(2, Color(1.0f));
  RibbonStyle style;
  style.textureMode = LineTextureMode::Tile;
  style.textureScale = {0.5f, 2.0f};
  style.alignment = LineAlignment::TransformZ;
  // The path runs along y and this axis along z, which leaves x for the width: half of 1 on each
  // side.
  style.alignAxis = kForward;
  const ColoredGeometry g = BuildRibbon(points, widths, colours, style);
  EXPECT_FLOAT_EQ(g.vertices[2].uv.x, 1.0f) << "2 units at half scale";
  EXPECT_FLOAT_EQ(g.vertices[1].uv.y, 2.0f);
  // The flat side faces along z: the ribbon spreads along x.
  EXPECT_NEAR(std::abs(g.vertices[0].position.x), 0.5f, 1e-5f);
  // A single point has no segment and so no direction to spread across; the result is empty.
  EXPECT_TRUE(
      BuildRibbon(std::vector<Vec3>{{0, 0, 0}}, std::vector<float>{1.0f}, std::vector<Color>{Color(1.0f)}, style)
          .vertices.empty());
}

TEST(Ribbon, FractionsRunByDistance) {
  const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}};
  // The segments are 1 and 3 long, so the middle point lies at 1 / 4 of the path, not at half.
  EXPECT_EQ(PolylineFractions(points, false), (std::vector<float>{0.0f, 0.25f, 1.0f}));
  // Equal points give a path of length zero. The fractions must still be 0, because a plain 0 / 0
  // would give NaN, which equals nothing.
  const std::vector<Vec3> still{{1, 1, 1}, {1, 1, 1}};
  EXPECT_EQ(PolylineFractions(still, false), (std::vector<float>{0.0f, 0.0f}));
}

}  // namespace
}  // namespace engine
