/*
 * Alternates between standing and walking, with dist as the switch: above 0 the cow walks, at 0 it
 * stands. When alarm passes, OnUpdate picks a destination, turns the cow once and sets the next
 * alarm; the frames after that move it in a straight line until it is close enough.
 */
#include "game/garden/props/Cow.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "engine/render/animator.h"

namespace {

constexpr float kWalkSpeed = 0.1f;
constexpr float kArrival = 0.5f;

}  // namespace

void Cow::OnStart() {
  // Must come before the next line, which clears y and z: (2, 3, 4) splits into axeZ (0, 3, 4) and
  // axeX (2, 0, 0).
  axeZ = {0.0f, axeX.y, axeX.z};
  axeX = {axeX.x, 0.0f, 0.0f};
  RefreshModel();
}

void Cow::RefreshModel() {
  if (animator) animator->Set("move", dist > 0.01f);
}

engine::Vec3 Cow::RandomPointOfZone() const {
  if (!PointZone0 || !PointZone1) return destination;
  const engine::Vec3 a = PointZone0->node().position();
  const engine::Vec3 b = PointZone1->node().position();
  auto& rng = engine::CurrentRandom();
  const float x = rng.Range(std::min(a.x, b.x), std::max(a.x, b.x));
  const float z = rng.Range(std::min(a.z, b.z), std::max(a.z, b.z));
  return {x, node().position().y, z};
}

void Cow::OnUpdate() {
  const auto now = static_cast<float>(world().time().time());
  engine::SceneNode& self = node();
  if (alarm < now) {
    destination = RandomPointOfZone();
    // There is no direction to look in when the cow already stands on its destination.
    if (destination != self.position()) self.LookAt(destination);
    // The model faces backwards along the node's forward axis.
    self.rotation(self.rotation() * engine::FromEulerDegrees({0.0f, 180.0f, 0.0f}));
    // Just a value above 0 to start the walk; the next frame measures the real distance.
    dist = 1.0f;
    if (animator) animator->Set("move", true);
    alarm = now + engine::CurrentRandom().Range(30.0f, 120.0f);
  } else if (dist > 0.0f) {
    const engine::Vec3 d = destination - self.position();
    dist = glm::length(d);
    if (dist > kArrival) {
      // Dividing by dist is sound because it exceeds kArrival here. A point 3 units off takes (3 -
      // 0.5) / 0.1 = 25 s; a farther one may be dropped for a new one if alarm passes first.
      self.position(self.position() + d / dist * (kWalkSpeed * world().time().frameTime()));
    } else {
      dist = 0.0f;
      if (animator) animator->Set("move", false);
    }
  }
}
