#pragma once
// The physics world of one engine::World: every enabled collider of an active
// object, kept in a collision world (Bullet's collision module, no dynamics),
// answering ray casts, sphere sweeps and overlap queries and reporting trigger
// enters. Make one per World after the World and destroy it before the World:
//     engine::PhysicsWorld physics(world);
// It registers itself as the world's PhysicsWorld service and runs in
// FrameStage::Physics.
//
// Freshness: every query first brings the colliders that changed up to date
// with their nodes (placement, scale, size fields), so anything moved,
// resized, switched on or off, hidden or destroyed earlier is seen; nothing
// waits for the frame. A collider learns of a change from its node (which
// tells of its own moves and those of every parent) and from its setters;
// one that did not change is not looked at. Layers and isTrigger are read at
// query time.
//
// Queries: a collider takes part when its layer is in the mask and, for a
// trigger, when the query sees triggers. The default mask leaves out the
// "NoQuery" layer. Touching counts as overlapping. Of several hits at
// the same distance the one first in creation order wins (see OverlapSphere).
//
// Triggers: in each Physics stage every pair of overlapping colliders with a
// trigger on at least one side, on two different scene objects, is found.
// A pair that was not overlapping in the previous Physics stage is reported
// once: OnOverlapBegin(other) goes to every enabled component of each of the
// two objects (first the object of the collider earlier in creation order).
// No rigidbody is needed on either side and layers do not filter pairs, so a
// trigger volume sees objects that are moved by setting their position every
// frame. A collider that is switched off, hidden or excluded leaves all its
// pairs, so switching it back on inside a trigger reports it again. Overlaps
// are sampled once per frame: a collider that jumps across a trigger between
// two frames without overlapping it at either is not reported. A scene object
// whose deferred destruction is pending still takes part until the end of the
// frame, like every other part of it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/ray_hit.h"

namespace engine {

class Collider;
class ColliderRegistry;
class TriggerTracker;

class PhysicsWorld {
public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return *world_; }

  // Whether queries asked with TriggerHits::AsWorldSays see
  // triggers. True unless set.
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void queriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

  // The first collider the ray enters within maxDistance. A ray that starts
  // inside a collider does not hit that one (it has no surface to enter).
  // `direction` need not be unit length; a zero or non-finite direction, a
  // negative maxDistance or a non-finite origin hit nothing.
  std::optional<RayHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                LayerMask layerMask = LayerMask::DefaultQueryLayers(),
                                TriggerHits triggers = TriggerHits::AsWorldSays);

  // The first collider met by a sphere of `radius` swept from `origin` along
  // `direction` for maxDistance. A sphere that already overlaps a collider at
  // the origin reports it at distance 0, with the point at the origin and the
  // normal opposite the direction. A radius of 0 sweeps a point; a negative
  // radius hits nothing.
  std::optional<RayHit> SweepSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                    LayerMask layerMask = LayerMask::DefaultQueryLayers(),
                                    TriggerHits triggers = TriggerHits::AsWorldSays);

  // Every collider overlapping or touching the sphere, each once, in creation
  // order: by scene object (the order objects were made in), then by the
  // collider's place among its object's components. A negative or non-finite
  // radius or centre finds nothing.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask layerMask = LayerMask::DefaultQueryLayers(),
                                       TriggerHits triggers = TriggerHits::AsWorldSays);

  // OverlapSphere at each of `centers` in turn, as the calls one after the
  // other would answer: `visit(i, colliders)` hears what touches the i-th
  // sphere, and whatever it changes is seen at the next. Faster than those
  // calls for spheres close together (a path sampled in steps), which are
  // answered from one walk of the broadphase while nothing changes.
  void OverlapSpheres(std::span<const Vec3> centers, float radius,
                      const std::function<void(std::size_t, const std::vector<Collider*>&)>& visit,
                      LayerMask layerMask = LayerMask::DefaultQueryLayers(),
                      TriggerHits triggers = TriggerHits::AsWorldSays);

  // Called by colliders as they are switched on and off, and as their
  // fields change.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Changed(Collider& collider);

private:
  bool HitsTriggers(TriggerHits triggers) const;
  void RunPhysicsStage();

  World* world_;
  Subscription hook_;
  bool queriesHitTriggers_ = true;
  std::unique_ptr<ColliderRegistry> registry_;
  std::unique_ptr<TriggerTracker> triggers_;
};

}  // namespace engine
