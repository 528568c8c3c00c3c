// Trigger enters, seen through OnOverlapBegin on test components while the
// headless world runs frames.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "physics_scene.h"

namespace {

using engine::Vec3;
using Journal = std::vector<std::string>;

// Writes "frame:receiver<-other" for every enter it hears.
class TriggerProbe : public engine::Component {
public:
  explicit TriggerProbe(Journal& journal) : journal_(&journal) {}
  void OnOverlapBegin(engine::Collider& other) override {
    journal_->push_back(fmt::format("{}:{}<-{}", world().time().frameCount(), object().name(), other.object().name()));
    if (onEnter) onEnter(other);
  }
  std::function<void(engine::Collider&)> onEnter;

private:
  Journal* journal_;
};

// Moves its object by setting the position every frame, as the game moves enemies.
class Walker : public engine::Component {
public:
  Vec3 step{0.0f};
  void OnUpdate() override { node().position(node().position() + step); }
};

struct TriggerScene : physicstest::PhysicsScene {
  Journal journal;
  TriggerProbe& Probe(engine::Component& on) { return on.object().Attach<TriggerProbe>(journal); }
};

TEST(Triggers, AnObjectMovedByPositionIsReportedOnceToBothSidesAtEachEntry) {
  TriggerScene s;
  auto& exit = s.Box("Exit", {5, 0, 0}, {1, 2, 1}, 0, true);
  s.Probe(exit);
  auto& enemy = s.Sphere("Enemy", {0, 0, 0}, 0.5f);  // no rigidbody on either side
  s.Probe(enemy);
  auto& walker = enemy.object().Attach<Walker>();
  walker.step = {0.3f, 0, 0};

  s.w.StepFrames(40);  // touches at x = 4.2 (frame 14), leaves past x = 6, ends at x = 12
  EXPECT_EQ(s.journal, (Journal{"14:Exit<-Enemy", "14:Enemy<-Exit"}));

  walker.step = {-0.35f, 0, 0};
  s.w.StepFrames(40);  // back inside at x = 5.7 (frame 58)
  EXPECT_EQ(s.journal, (Journal{"14:Exit<-Enemy", "14:Enemy<-Exit", "58:Exit<-Enemy", "58:Enemy<-Exit"}));
}

TEST(Triggers, EveryNewPairWithATriggerIsReportedOnceInCreationOrder) {
  TriggerScene s;
  s.Probe(s.Sphere("GateA", {0, 0, 0}, 1.0f, 0, true));
  s.Probe(s.Sphere("GateB", {0.5f, 0, 0}, 1.0f, 5, true));  // layers do not filter pairs
  s.Probe(s.Box("Rock", {1, 0, 0}, Vec3(1), engine::LayerMask::kNoQueryLayer));
  s.Probe(s.Box("Pebble", {1.2f, 0, 0}, Vec3(1)));  // solid against solid: nothing
  s.Probe(s.Sphere("Apart", {10, 0, 0}, 1.0f, 0, true));
  s.w.StepFrames(5);
  EXPECT_EQ(s.journal,
            (Journal{"1:GateA<-GateB", "1:GateB<-GateA", "1:GateA<-Rock", "1:Rock<-GateA", "1:GateA<-Pebble",
                     "1:Pebble<-GateA", "1:GateB<-Rock", "1:Rock<-GateB", "1:GateB<-Pebble", "1:Pebble<-GateB"}));
}

TEST(Triggers, AColliderSwitchedOnWhileOverlappingIsReportedAgain) {
  TriggerScene s;
  auto& gate = s.Sphere("Gate", {0, 0, 0}, 2.0f, 0, true);
  s.Probe(gate);
  auto& body = s.Capsule("Body", {0.5f, 0, 0}, 0.5f, 2.0f);
  s.w.StepFrames(2);
  EXPECT_EQ(s.journal, (Journal{"1:Gate<-Body"}));

  const std::pair<const char*, std::function<void(bool)>> switches[] = {
      {"body collider", [&](bool on) { body.enabled(on); }},
      {"body object", [&](bool on) { body.object().active(on); }},
      {"gate collider", [&](bool on) { gate.enabled(on); }},
      {"gate trigger flag", [&](bool on) { gate.isTrigger(on); }},
  };
  for (const auto& [name, set] : switches) {
    s.journal.clear();
    set(false);
    s.w.StepFrames(2);
    set(true);
    s.w.StepFrames(2);
    EXPECT_EQ(s.journal, (Journal{fmt::format("{}:Gate<-Body", s.w.frame() - 1)})) << name;
  }

  // Off and on again between two frames still counts as switching on.
  s.journal.clear();
  body.enabled(false);
  body.enabled(true);
  s.w.StepFrames(1);
  EXPECT_EQ(s.journal, (Journal{fmt::format("{}:Gate<-Body", s.w.frame())}));

  // A collider added to an object already inside.
  s.journal.clear();
  s.At("Late", {-0.5f, 0, 0}).Attach<engine::SphereCollider>();
  s.w.StepFrames(3);
  EXPECT_EQ(s.journal, (Journal{fmt::format("{}:Gate<-Late", s.w.frame() - 2)}));
}

TEST(Triggers, EnabledComponentsOfTheTwoObjectsHearButNotTheirOwnColliders) {
  TriggerScene s;
  // The moving trigger sphere, a child with a kinematic body as the cut
  // detector builds it; its parent carries a solid collider of its own.
  auto& cursor = s.Box("Cursor", {0, 0, 0}, Vec3(0.2f));
  auto& sphereObject = s.w.Create("Sphere", &cursor.object());
  auto& sphere = sphereObject.Attach<engine::SphereCollider>();
  sphere.isTrigger(true);
  auto& body = sphereObject.Attach<engine::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  s.Probe(sphere);
  auto& quiet = s.Probe(sphere);
  quiet.enabled(false);
  s.Probe(cursor);
  // A solid on the sphere's own object overlaps it and is not a pair.
  sphereObject.Attach<engine::BoxCollider>();
  EXPECT_EQ(sphere.attachedRigidbody(), &body);
  EXPECT_EQ(cursor.attachedRigidbody(), nullptr);

  s.w.StepFrames(2);
  EXPECT_EQ(s.journal, (Journal{"1:Cursor<-Sphere", "1:Sphere<-Cursor"}));
}

TEST(Triggers, ADestroyedPartnerEndsItsReports) {
  TriggerScene s;
  auto& exit = s.Box("Exit", {0, 0, 0}, Vec3(2), 0, true);
  auto& probe = s.Probe(exit);
  s.Probe(exit);  // hears after the first, so only of what the first left alive
  s.Probe(s.Sphere("Now", {0, 0, 0}, 0.5f));
  s.Probe(s.Sphere("Deferred", {0.5f, 0, 0}, 0.5f));
  probe.onEnter = [&](engine::Collider& other) {
    if (other.object().name() == "Now") s.w.world().DestroyNow(other.object());
    if (other.object().name() == "Deferred") s.w.world().Destroy(other.object());
  };
  s.w.StepFrames(3);
  // The one destroyed at once hears nothing; the other is still there until
  // the end of the frame, so it hears, and is not reported again.
  EXPECT_EQ(s.journal, (Journal{"1:Exit<-Now", "1:Exit<-Deferred", "1:Exit<-Deferred", "1:Deferred<-Exit"}));
  EXPECT_EQ(s.w.world().Find("Deferred"), nullptr);
  EXPECT_TRUE(
      s.physics.OverlapSphere({0, 0, 0}, 1.0f, engine::LayerMask::Everything(), engine::TriggerHits::Skip).empty());
}

}  // namespace
