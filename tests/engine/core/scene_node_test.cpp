#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/world.h"
#include "engine/testing/headless_world.h"

namespace {

using engine::Vec3;

// Compares each component by absolute difference, which suits the small coordinates used here.
bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

TEST(SceneNode, WorldPlacementFollowsTheParentChain) {
  engine::testing::HeadlessWorld w;
  auto& parent = w.Create("Parent");
  auto& child = w.Create("Child", &parent);
  parent.node().position({10, 0, 0});
  parent.node().localEulerAngles({0, 90, 0});  // forward (+z) turns to +x
  parent.node().localScale({2, 2, 2});
  child.node().localPosition({0, 0, 1});

  // Scale comes first, then turn, then move: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0)
  // and lands at (12, 0, 0).
  EXPECT_TRUE(Near(child.node().position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.node().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child.node().worldScale(), {2, 2, 2}));

  // The setter has to undo the parent in reverse: minus (10, 0, 0) leaves (0, 0, -4), turning back
  // gives (4, 0, 0), and halving gives the local (2, 0, 0).
  child.node().position({10, 0, -4});
  EXPECT_TRUE(Near(child.node().localPosition(), {2, 0, 0}));
  // The parent's scale of 2 must not leak into the rotation, which has to stay a unit quaternion.
  EXPECT_NEAR(glm::length(child.node().rotation()), 1.0f, 1e-5f);
}

// World values are kept between reads: every change that moves a node in
// the world, made anywhere up its chain, must be seen by the next read.
TEST(SceneNode, KeptWorldValuesFollowEveryChangeUpTheChain) {
  engine::testing::HeadlessWorld w;
  auto& root = w.Create("Root");
  auto& middle = w.Create("Middle", &root);
  auto& leaf = w.Create("Leaf", &middle);
  auto& other = w.Create("Other");
  other.node().position({0, 100, 0});
  leaf.node().localPosition({0, 0, 1});
  auto& node = leaf.node();
  EXPECT_TRUE(Near(node.position(), {0, 0, 1}));
  EXPECT_TRUE(Near(Vec3(node.worldToLocal() * engine::Vec4(0, 0, 1, 1)), {0, 0, 0}));

  struct Step {
    const char* what;
    std::function<void()> change;
    Vec3 position;
  };
  const Step steps[] = {
      {"root moved",
       [&] {
         root.node().position({10, 0, 0});
       },
       {10, 0, 1}},
      {"middle turned",
       [&] {
         middle.node().localEulerAngles({0, 90, 0});
       },
       {11, 0, 0}},
      {"root scaled",
       [&] {
         root.node().localScale({2, 2, 2});
       },
       {12, 0, 0}},
      {"middle moved under the root",
       [&] {
         middle.node().localPosition({0, 1, 0});
       },
       {12, 2, 0}},
      {"middle re-parented, local kept", [&] { middle.node().Reparent(&other.node(), false); }, {1, 101, 0}},
      {"leaf moved itself",
       [&] {
         node.localPosition({0, 0, 2});
       },
       {2, 101, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::uint64_t before = node.worldRevision();
    step.change();
    EXPECT_NE(node.worldRevision(), before);
    EXPECT_TRUE(Near(node.position(), step.position));
    EXPECT_TRUE(Near(node.ToWorld({0, 0, 0}), step.position));
    EXPECT_TRUE(Near(node.ToLocal(step.position), {0, 0, 0}));
    EXPECT_TRUE(Near(Vec3(node.localToWorld()[3]), step.position));
  }

  // Setting what is already there changes nothing, down the chain too.
  const std::uint64_t settled = node.worldRevision();
  middle.node().localPosition(middle.node().localPosition());
  middle.node().localRotation(middle.node().localRotation());
  middle.node().localScale(middle.node().localScale());
  EXPECT_EQ(node.worldRevision(), settled);
}

// A parent moved again and again while only some of the nodes under it are
// read (as a walker's body and effects are not, headless) must still move
// every one of them: each read sees every move made before it.
TEST(SceneNode, NodesReadNowAndThenFollowEveryMoveOfTheirParent) {
  engine::testing::HeadlessWorld w;
  auto& parent = w.Create("Parent");
  auto& first = w.Create("First", &parent);
  auto& second = w.Create("Second", &parent);
  auto& grandchild = w.Create("Grandchild", &first);
  auto& joiner = w.Create("Joiner");
  first.node().localPosition({0, 1, 0});
  second.node().localPosition({0, 2, 0});
  grandchild.node().localPosition({0, 0, 1});
  joiner.node().position({0, 3, 0});
  engine::SceneNode* const nodes[] = {&first.node(), &second.node(), &grandchild.node(), &joiner.node()};
  const Vec3 offsets[] = {{0, 1, 0}, {0, 2, 0}, {0, 1, 1}, {0, 3, 0}};

  // Each step moves the parent to x and then reads the nodes in `read`.
  struct Step {
    float x;
    std::vector<int> read;
  };
  const Step steps[] = {{1, {}}, {2, {0}}, {3, {1}}, {4, {2}}, {5, {}}, {6, {0, 1, 2}}, {7, {2, 3}}, {8, {1}}};
  for (int s = 0; s < static_cast<int>(std::size(steps)); ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    if (s == 4) {
      // One more child, read before it joins, joins between two moves.
      EXPECT_TRUE(Near(joiner.node().position(), {0, 3, 0}));
      ASSERT_TRUE(joiner.node().Reparent(&parent.node(), false));
    }
    parent.node().position({steps[s].x, 0, 0});
    EXPECT_TRUE(Near(parent.node().position(), {steps[s].x, 0, 0}));
    for (int i : steps[s].read)
      EXPECT_TRUE(Near(nodes[i]->position(), Vec3(steps[s].x, 0, 0) + offsets[i])) << "node " << i;
  }
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(nodes[i]->position(), Vec3(8, 0, 0) + offsets[i])) << "node " << i;
}

TEST(SceneNode, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
  engine::testing::HeadlessWorld w;
  auto& a = w.Create("A");
  auto& b = w.Create("B");
  auto& c = w.Create("C");
  a.node().position({5, 0, 0});
  c.node().position({1, 2, 3});

  ASSERT_TRUE(c.node().Reparent(&a.node()));
  EXPECT_TRUE(Near(c.node().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(c.node().localPosition(), {-4, 2, 3}));

  ASSERT_TRUE(c.node().Reparent(&b.node(), false));
  EXPECT_TRUE(Near(c.node().localPosition(), {-4, 2, 3}));
  EXPECT_EQ(a.node().children().size(), 0u);
  EXPECT_EQ(b.node().child(0), &c.node());

  // A node can never become its own ancestor.
  EXPECT_FALSE(b.node().Reparent(&c.node()));
  EXPECT_FALSE(c.node().Reparent(&c.node()));
  EXPECT_EQ(c.node().parent(), &b.node());
}

TEST(SceneNode, ChildrenAreOrderedAndFoundByNameIndexOrPath) {
  engine::testing::HeadlessWorld w;
  auto& root = w.Create("Root");
  auto& first = w.Create("First", &root);
  auto& second = w.Create("Second", &root);
  auto& deep = w.Create("Deep", &second);

  EXPECT_EQ(root.child(0), &first);
  EXPECT_EQ(root.child(1), &second);
  EXPECT_EQ(root.child(2), nullptr);
  EXPECT_EQ(root.child(-1), nullptr);
  EXPECT_EQ(root.FindChild("Second"), &second);
  EXPECT_EQ(root.FindChild("Second/Deep"), &deep);
  EXPECT_EQ(root.FindChild("Deep"), nullptr);  // only direct children by plain name
  EXPECT_EQ(root.FindChild("Second/Nope"), nullptr);

  second.node().MoveToIndex(0);
  EXPECT_EQ(root.child(0), &second);
  EXPECT_EQ(first.node().index(), 1);
}

TEST(SceneNode, LookAtAndLookRotationFaceTheTarget) {
  engine::testing::HeadlessWorld w;
  auto& o = w.Create();
  o.node().position({1, 0, 1});
  o.node().LookAt({1, 0, 5});
  EXPECT_TRUE(Near(o.node().forward(), {0, 0, 1}));
  o.node().LookAt({-3, 0, 1});
  EXPECT_TRUE(Near(o.node().forward(), {-1, 0, 0}));
  // Right is up cross forward: (0, 1, 0) x (-1, 0, 0) = (0, 0, 1). This pins the handedness, which
  // the forward check alone wouldn't.
  EXPECT_TRUE(Near(o.node().right(), {0, 0, 1}));

  // Straight up is still a proper rotation.
  auto q = engine::LookRotation({0, 1, 0});
  // The direction is parallel to the up axis, so their cross product is zero and can't supply a
  // right axis; normalizing it would give NaN, which fails both checks.
  EXPECT_TRUE(Near(q * engine::kForward, {0, 1, 0}));
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

TEST(SceneNode, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {80, 270, 5}};
  for (Vec3 e : cases) {
    const auto q = engine::FromEulerDegrees(e);
    const auto back = engine::FromEulerDegrees(engine::ToEulerDegrees(q));
    // Rotations are compared, not angles, since several angle triples give the same one, such as
    // 270 and -90 about one axis. A quaternion and its negative are also the same rotation, so the
    // dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

}  // namespace

namespace {

// A root keeps its rotation and scale columns between moves: after any run of
// changes its world matrix must still be its local one, bit for bit, also
// after it leaves a parent.
TEST(SceneNode, ARootsWorldMatrixIsItsLocalMatrixAfterEveryKindOfChange) {
  engine::testing::HeadlessWorld w;
  auto& parent = w.Create("Parent");
  auto& o = w.Create("Mover");
  parent.node().position({5, 1, 2});
  parent.node().rotation(engine::FromEulerDegrees({0, 30, 0}));
  auto same = [&] {
    const engine::Mat4 local = o.node().localMatrix();
    return std::memcmp(&o.node().localToWorld(), &local, sizeof local) == 0;
  };
  const std::function<void()> changes[] = {
      [&] {
        o.node().position({1, 2, 3});
      },
      [&] {
        o.node().rotation(engine::FromEulerDegrees({0, 90, 0}));
      },
      [&] {
        o.node().position({1.5f, 2, 3});
      },
      [&] {
        o.node().localScale({2, 1, 1});
      },
      [&] {
        o.node().localEulerAngles({10, 20, 30});
      },
      [&] {
        o.node().Translate({0, 0, 1});
      },
      [&] { o.node().Reparent(&parent.node()); },
      [&] {
        o.node().localRotation(engine::FromEulerDegrees({0, -45, 0}));
      },
      [&] { o.node().Reparent(nullptr); },
      [&] {
        o.node().position({-4, 0, 0});
      },
  };
  for (const auto& change : changes) {
    change();
    if (!o.node().parent()) {
      EXPECT_TRUE(same());
    } else {
      (void)o.node().localToWorld();
    }
  }
}

}  // namespace
