/*
 * Exercises the scene helpers on real objects in a headless world: moving them, resetting their
 * placement, destroying children and changing layers. Small components serve as probes, one
 * journalling destruction, one running an action during a frame's update and one destroying a
 * sibling. The destruction tests rest on timing: DestroyChildren takes effect only once a frame is
 * stepped, so they call StepFrames before looking, while DestroyImmediateChildren is checked
 * straight after the call.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/testing/headless_world.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// Notes the name of its object in a shared journal when it is destroyed.
class DestroyProbe : public engine::Component {
public:
  explicit DestroyProbe(std::vector<std::string>& journal) : journal_(journal) {}
  // The journal is held by reference and written during removal, so it has to outlive the objects
  // that carry a probe.
  void OnRemoved() override { journal_.push_back(object().name()); }

private:
  std::vector<std::string>& journal_;
};

// Runs an action in its OnUpdate, once.
class UpdateOnce : public engine::Component {
public:
  explicit UpdateOnce(std::function<void()> action) : action_(std::move(action)) {}
  void OnUpdate() override {
    if (action_) {
      // The member is emptied before the action runs, so later updates find nothing to do, and the
      // function being called lives on as a temporary until it returns.
      std::exchange(action_, nullptr)();
    }
  }

private:
  std::function<void()> action_;
};

// The world and the journal are fresh for each test, but within one test the journal keeps growing
// and a second Family reuses the names of the first.
class QuibraSceneTest : public ::testing::Test {
protected:
  // A parent with children "c0".."c{n-1}", each with a grandchild, all journalling their destruction.
  SceneObject& Family(int n) {
    SceneObject& parent = w.Create("Parent");
    for (int i = 0; i < n; ++i) {
      SceneObject& child = w.Create("c" + std::to_string(i), &parent);
      child.Attach<DestroyProbe>(destroyed);
      w.Create("g" + std::to_string(i), &child).Attach<DestroyProbe>(destroyed);
    }
    return parent;
  }

  // Names in sibling order, so a comparison checks the order of the survivors as well as who they
  // are.
  std::vector<std::string> ChildNames(const SceneObject& parent) const {
    std::vector<std::string> names;
    for (engine::SceneNode* child : parent.node().children()) names.push_back(child->object().name());
    return names;
  }

  // Before the world, which journals into it as it goes.
  std::vector<std::string> destroyed;
  engine::testing::HeadlessWorld w;
};

TEST_F(QuibraSceneTest, SettersReplaceOneComponentOfThePosition) {
  SceneObject& o = w.Create("Object");
  o.node().localPosition({1, 2, 3});
  // The three setters build on one another, so a setter that disturbed another component would
  // show in the next comparison.
  QuibraExtensions::SetLocalPositionY(o, 5);
  EXPECT_EQ(o.node().localPosition(), Vec3(1, 5, 3));
  QuibraExtensions::SetLocalPositionX(o, -4);
  EXPECT_EQ(o.node().localPosition(), Vec3(-4, 5, 3));
  QuibraExtensions::SetLocalPositionZ(o, 0.5f);
  EXPECT_EQ(o.node().localPosition(), Vec3(-4, 5, 0.5f));
}

TEST_F(QuibraSceneTest, SetPositionYWorksInWorldSpaceUnderAMovedParent) {
  SceneObject& parent = w.Create("Parent");
  parent.node().localPosition({10, 20, 30});
  parent.node().localScale(Vec3(2));
  SceneObject& child = w.Create("Child", &parent);
  child.node().localPosition({1, 1, 1});
  // The child starts at world (12, 22, 32), the parent's offset plus twice its local position. For
  // world y = 0 the local y must be (0 - 20) / 2 = -10.
  QuibraExtensions::SetPositionY(child, 0);
  const Vec3 world = child.node().position();
  EXPECT_FLOAT_EQ(world.x, 12);
  EXPECT_FLOAT_EQ(world.y, 0);
  EXPECT_FLOAT_EQ(world.z, 32);
  EXPECT_FLOAT_EQ(child.node().localPosition().y, -10) << "the local y is what the parent's scale and offset need";
}

TEST_F(QuibraSceneTest, ResetXFormRestoresTheIdentityPlacement) {
  SceneObject& parent = w.Create("Parent");
  parent.node().localPosition({3, 3, 3});
  SceneObject& o = w.Create("Object", &parent);
  // Position, rotation and scale all start away from the identity, so a part that was not reset
  // would show.
  o.node().localPosition({1, 2, 3});
  o.node().localEulerAngles({10, 20, 30});
  o.node().localScale({2, 3, 4});
  QuibraExtensions::ResetXForm(o);
  EXPECT_EQ(o.node().localPosition(), Vec3(0));
  EXPECT_EQ(o.node().localRotation(), engine::IdentityRotation());
  EXPECT_EQ(o.node().localScale(), Vec3(1));
  EXPECT_EQ(o.node().position(), Vec3(3)) << "local, not world: the object sits on its parent";
}

TEST_F(QuibraSceneTest, DestroyChildrenWaitsForTheEndOfTheFrame) {
  SceneObject& parent = Family(3);
  // Both counters start at -1 to tell a callback that did not run from one that counted no
  // children.
  int countAtEndOfFrame = -1;
  int countRightAfter = -1;
  // The call is made from inside an update, the moment at which destroying objects at once would
  // disturb the running frame.
  w.Create("Caller").Attach<UpdateOnce>([&] {
    QuibraExtensions::DestroyChildren(parent);
    countRightAfter = static_cast<int>(parent.node().children().size());
  });
  const engine::Subscription hook = w.world().AddStageHook(engine::FrameStage::EndOfFrame, [&] {
    // Only the first end of frame is recorded; later ones would see the children gone.
    if (countAtEndOfFrame < 0) countAtEndOfFrame = static_cast<int>(parent.node().children().size());
  });
  w.StepFrames(1);
  EXPECT_EQ(countRightAfter, 3);
  EXPECT_EQ(countAtEndOfFrame, 3) << "still children while the frame runs";
  EXPECT_EQ(parent.node().children().size(), 0u);
  // Three children and three grandchildren, each noted once by its probe.
  EXPECT_EQ(destroyed.size(), 6u) << "grandchildren go with their parents";
}

TEST_F(QuibraSceneTest, DestroyChildrenSparesTheNamedChildren) {
  SceneObject& parent = Family(4);
  SceneObject* c1 = parent.child(1);

  QuibraExtensions::DestroyChildren(parent, c1);
  // Called between frames the destruction waits too: all four are still there until the next step.
  EXPECT_EQ(parent.node().children().size(), 4u);
  w.StepFrames(1);
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"c1"}));

  SceneObject& more = Family(4);
  // The overload taking a list spares several children; the one above takes a single pointer.
  QuibraExtensions::DestroyChildren(more, std::vector<SceneObject*>{more.child(1), more.child(3)});
  EXPECT_EQ(more.node().children().size(), 4u);
  w.StepFrames(1);
  EXPECT_EQ(ChildNames(more), (std::vector<std::string>{"c1", "c3"}));

  // By now c1 and c3 are left, spared by the call before. That sparing does not carry over, so
  // both go.
  QuibraExtensions::DestroyChildren(more, std::vector<SceneObject*>{});
  w.StepFrames(1);
  EXPECT_EQ(more.node().children().size(), 0u) << "an empty list spares nobody";
}

TEST_F(QuibraSceneTest, ChildrenDestroyedAtOnceGoBeforeTheCallReturnsLastFirst) {
  SceneObject& parent = Family(3);
  SceneObject* keep = parent.child(1);
  QuibraExtensions::DestroyImmediateChildren(parent, keep);
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"c1"}));
  // c2 and c0 with their grandchildren g2 and g0; c1 and g1 are spared. No frame was stepped in
  // between.
  ASSERT_EQ(destroyed.size(), 4u);
  EXPECT_EQ(destroyed.front(), "c2") << "walked from the last child to the first";
  // Also makes sure c0 is in the journal, since otherwise the order check below would pass with
  // its search running to the end.
  EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), "c0"), 1);
  EXPECT_LT(std::find(destroyed.begin(), destroyed.end(), "c2"), std::find(destroyed.begin(), destroyed.end(), "c0"));

  // Without an object to spare, the remaining c1 goes as well.
  QuibraExtensions::DestroyImmediateChildren(parent);
  EXPECT_EQ(parent.node().children().size(), 0u);
}

// A child whose destruction takes its younger sibling along must not leave the
// walk holding a destroyed object.
class TakesSiblingAlong : public engine::Component {
public:
  explicit TakesSiblingAlong(SceneObject*& sibling) : sibling_(sibling) {}
  void OnRemoved() override {
    // The shared pointer is cleared before the sibling is destroyed, so the same object cannot be
    // destroyed twice through it.
    if (sibling_) world().DestroyNow(*std::exchange(sibling_, nullptr));
  }

private:
  // A reference to the caller's own pointer, which therefore has to live until this component is
  // removed.
  SceneObject*& sibling_;
};

TEST_F(QuibraSceneTest, ChildrenDestroyedAtOnceMayDestroyOthers) {
  SceneObject& parent = w.Create("Parent");
  SceneObject& first = w.Create("first", &parent);
  SceneObject* firstPtr = &first;
  w.Create("second", &parent);
  SceneObject& third = w.Create("third", &parent);
  // The walk starts at the last child, so third goes first and takes first along while second is
  // still to come. The walk must then cope with first being gone by the time its turn would
  // arrive. firstPtr is a local, which is enough because third is removed before the test ends.
  third.Attach<TakesSiblingAlong>(firstPtr);
  QuibraExtensions::DestroyImmediateChildren(parent);
  EXPECT_EQ(parent.node().children().size(), 0u);
}

TEST_F(QuibraSceneTest, SetGameLayerRecursiveExceptsOnlyDirectChildren) {
  SceneObject& root = w.Create("root");
  SceneObject& kept = w.Create("kept", &root);
  kept.layer(5);
  SceneObject& underKept = w.Create("underKept", &kept);
  // Layer 1 is not in the exception list, so if this object keeps it, the walk did not go below
  // kept at all.
  underKept.layer(1);
  SceneObject& converted = w.Create("converted", &root);
  converted.layer(2);
  SceneObject& deepExcepted = w.Create("deepExcepted", &converted);
  deepExcepted.layer(5);
  SceneObject& deeper = w.Create("deeper", &deepExcepted);
  deeper.layer(3);

  // The exception is judged by a child's layer before the call: kept is on 5 and is skipped with
  // its subtree, converted is on 2 and is changed with everything below it. No object here is on
  // 7, so that entry has no effect.
  QuibraExtensions::SetGameLayerRecursive(root, 8, {5, 7});
  EXPECT_EQ(root.layer(), 8);
  EXPECT_EQ(kept.layer(), 5) << "a direct child on an excepted layer keeps it";
  EXPECT_EQ(underKept.layer(), 1) << "and so does its whole subtree";
  EXPECT_EQ(converted.layer(), 8);
  EXPECT_EQ(deepExcepted.layer(), 8) << "the list does not apply below the direct children";
  EXPECT_EQ(deeper.layer(), 8);

  // Without a list there are no exceptions, so kept and the object under it are now changed too.
  QuibraExtensions::SetGameLayerRecursive(root, 4);
  for (const SceneObject* o : {&root, &kept, &underKept, &converted, &deepExcepted, &deeper}) {
    EXPECT_EQ(o->layer(), 4) << o->name();
  }
}

}  // namespace
