/*
 * Answers ray casts, sphere sweeps and sphere overlaps against the registry's Bullet world. Each
 * query refuses unusable input, syncs the registry so that pending collider changes count, then
 * searches with a QueryFilter deciding which entries take part. Casts pass their hits through a
 * collector into Nearest, whose fraction is scaled back to a distance; overlaps put a temporary
 * probe sphere through the registry. SweepSphere builds on both, and OverlapSpheres reuses one
 * gathered candidate list until the registry's revision moves.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/physics/bullet_shape.h"
#include "engine/physics/collider_registry.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

struct QueryFilter {
  LayerMask mask;
  bool hitTriggers = true;

  bool Accepts(const ColliderEntry& entry) const {
    const Collider* c = entry.live();
    // Layer and trigger flag are read from the live collider at each call, so the filter sees
    // their present values; an entry without a live collider is refused.
    return c && mask.Contains(c->object().layer()) && (hitTriggers || !c->isTrigger());
  }
  bool Accepts(const btBroadphaseProxy* proxy) const {
    const ColliderEntry* entry =
        ColliderRegistry::EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return entry && Accepts(*entry);
  }
};

// A query's direction as a unit vector, or nothing when the query can meet
// nothing at all.
std::optional<Vec3> UsableDirection(Vec3 origin, Vec3 direction, float maxDistance) {
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return std::nullopt;
  // Infinity passes, being the default distance; Reach later supplies the length actually cast.
  if (std::isnan(maxDistance) || maxDistance < 0.0f) return std::nullopt;
  const float length = glm::length(direction);
  // Tested before dividing: (0, 3, 4) has length 5 and gives (0, 0.6, 0.8), while a zero vector
  // would divide into NaN.
  if (!std::isfinite(length) || length < 1e-12f) return std::nullopt;
  return direction / length;
}

// The nearest hit so far; of equal ones, the collider first in creation order.
struct Nearest {
  ColliderEntry* entry = nullptr;
  float fraction = 0.0f;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  void Offer(ColliderEntry* candidate, float f, const btVector3& n, const btVector3& p) {
    if (!candidate || !candidate->live()) return;
    // The smaller fraction wins. At equal fractions, say 0.5 twice, the held entry stays only if
    // its order is strictly lower. Both live() results are dereferenced, which relies on only live
    // candidates being stored and on no collider ending during a cast.
    if (entry && (f > fraction || (f == fraction && OrderOf(*entry->live()) < OrderOf(*candidate->live())))) return;
    entry = candidate;
    fraction = f;
    normal = n;
    point = p;
  }
};

// Every hit along the ray is offered, so ties can be settled by order rather
// than by the broadphase's walk.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
  explicit RayCollector(QueryFilter filter) : filter_(filter) {
    // Bullet's default ray test against convex shapes is off by a few
    // hundredths near a curved edge; the GJK cast is not.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
    const btCollisionObject* body = hit.m_collisionObject;
    // A local normal is turned by the body's rotation alone; translation means nothing to a
    // direction.
    const btVector3 normal =
        normalInWorldSpace ? hit.m_hitNormalLocal : body->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
    nearest.Offer(ColliderRegistry::EntryOf(body), hit.m_hitFraction, normal, btVector3(0, 0, 0));
    // Never lowered here, so it stays at Bullet's starting value of 1 and equal hits are still
    // offered; returning the hit's own fraction could make Bullet drop ties.
    return m_closestHitFraction;
  }
  Nearest nearest;

private:
  QueryFilter filter_;
};

class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
  explicit SweepCollector(QueryFilter filter) : filter_(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
    const btCollisionObject* body = hit.m_hitCollisionObject;
    const btVector3 normal =
        normalInWorldSpace ? hit.m_hitNormalLocal : body->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
    nearest.Offer(ColliderRegistry::EntryOf(body), hit.m_hitFraction, normal, hit.m_hitPointLocal);
    return m_closestHitFraction;
  }
  Nearest nearest;

private:
  QueryFilter filter_;
};

// Callers pass the reversed cast direction as the fallback, so a degenerate normal still yields a
// unit vector.
Vec3 UnitNormal(const btVector3& n, Vec3 fallback) {
  const Vec3 v = FromBullet(n);
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::vector<ColliderEntry*> OverlapsOfSphere(ColliderRegistry& registry, Vec3 center, float radius,
                                             const QueryFilter& filter) {
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  return registry.Overlaps(probe, [&filter](const ColliderEntry& e) { return filter.Accepts(e); });
}

}  // namespace

std::optional<RayHit> PhysicsWorld::CastRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                            TriggerHits triggers) {
  const auto dir = UsableDirection(origin, direction, maxDistance);
  if (!dir) return std::nullopt;
  registry_->Sync();
  const btVector3 from = ToBullet(origin);
  // From here on length replaces maxDistance: it sets the ray's end and the scale of the hit
  // fraction.
  const float length = registry_->Reach(from, maxDistance, 0.0f);
  if (length <= 0.0f) return std::nullopt;
  RayCollector collector(QueryFilter{layerMask, HitsTriggers(triggers)});
  registry_->collisionWorld().rayTest(from, ToBullet(origin + *dir * length), collector);
  const Nearest& nearest = collector.nearest;
  if (!nearest.entry) return std::nullopt;
  RayHit hit;
  hit.collider = nearest.entry->live();
  // Fractions refer to the length cast, not to maxDistance: 0.25 of a length of 40 is a distance
  // of 10, even when maxDistance is infinite.
  hit.distance = nearest.fraction * length;
  hit.point = origin + *dir * hit.distance;
  hit.normal = UnitNormal(nearest.normal, -*dir);
  return hit;
}

std::optional<RayHit> PhysicsWorld::SweepSphere(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                LayerMask layerMask, TriggerHits triggers) {
  const auto dir = UsableDirection(origin, direction, maxDistance);
  if (!dir || !std::isfinite(radius) || radius < 0.0f) return std::nullopt;
  registry_->Sync();
  const QueryFilter filter{layerMask, HitsTriggers(triggers)};
  // A sweep cannot tell where it entered a collider it starts in.
  const auto already = OverlapsOfSphere(*registry_, origin, radius, filter);
  if (!already.empty()) return RayHit{already.front()->live(), origin, -*dir, 0.0f};
  // Must follow the overlap test: a point starting inside a collider is reported at distance 0,
  // whereas CastRay alone would pass over that collider.
  if (radius == 0.0f) return CastRay(origin, *dir, maxDistance, layerMask, triggers);
  const btVector3 from = ToBullet(origin);
  const float length = registry_->Reach(from, maxDistance, radius);
  if (length <= 0.0f) return std::nullopt;
  btSphereShape sphere(radius);
  SweepCollector collector(filter);
  registry_->collisionWorld().convexSweepTest(
      &sphere, btTransform(btQuaternion::getIdentity(), from),
      btTransform(btQuaternion::getIdentity(), ToBullet(origin + *dir * length)), collector);
  const Nearest& nearest = collector.nearest;
  if (!nearest.entry) return std::nullopt;
  RayHit hit;
  hit.collider = nearest.entry->live();
  // This is the travel of the sphere's centre. With radius 1 and a wall 10 straight ahead it is 9,
  // while the point lies on the wall.
  hit.distance = nearest.fraction * length;
  hit.point = FromBullet(nearest.point);
  hit.normal = UnitNormal(nearest.normal, -*dir);
  return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask layerMask,
                                                   TriggerHits triggers) {
  if (!std::isfinite(radius) || radius < 0.0f || !std::isfinite(center.x) || !std::isfinite(center.y) ||
      !std::isfinite(center.z))
    return {};
  registry_->Sync();
  std::vector<Collider*> out;
  // The filter refuses entries without a live collider, so live() is not null here.
  for (ColliderEntry* entry : OverlapsOfSphere(*registry_, center, radius, {layerMask, HitsTriggers(triggers)}))
    out.push_back(entry->live());
  return out;
}

}  // namespace engine

namespace engine {

void PhysicsWorld::OverlapSpheres(std::span<const Vec3> centers, float radius,
                                  const std::function<void(std::size_t, const std::vector<Collider*>&)>& visit,
                                  LayerMask layerMask, TriggerHits triggers) {
  const QueryFilter filter{layerMask, HitsTriggers(triggers)};
  const auto accept = [&filter](const ColliderEntry& e) { return filter.Accepts(e); };
  const bool usable = std::isfinite(radius) && radius >= 0.0f;
  std::vector<OverlapCandidate> candidates;
  std::optional<std::uint64_t> gathered;
  std::vector<Collider*> out;
  // An unusable radius never reaches a test; 0 only gives the shape a valid size, and each centre
  // is still visited with an empty list.
  btSphereShape sphere(usable ? radius : 0.0f);
  for (std::size_t i = 0; i < centers.size(); ++i) {
    out.clear();
    if (usable && Finite(centers[i])) {
      registry_->Sync();
      // An empty optional differs from every revision, so the first usable centre gathers.
      if (gathered != registry_->revision()) {
        // The candidates of this sphere and every later one, good until
        // something changes.
        btVector3 min = ToBullet(centers[i]), max = min;
        // Starts at i since earlier centres are done. Centres at x 0, 1 and 2 with radius 0.5 span
        // -0.5 to 2.5; a change during the first visit makes the next box start at 0.5.
        for (std::size_t j = i; j < centers.size(); ++j)
          if (Finite(centers[j])) {
            min.setMin(ToBullet(centers[j]));
            max.setMax(ToBullet(centers[j]));
          }
        const btVector3 reach(radius, radius, radius);
        registry_->Gather(min - reach, max + reach, candidates);
        gathered = registry_->revision();
      }
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centers[i])));
      // Candidates are gathered without the filter, so layer and trigger changes made by visit
      // count here even while the list is reused.
      for (ColliderEntry* entry : registry_->OverlapsAmong(candidates, probe, accept)) out.push_back(entry->live());
    }
    // The list is refilled for the next centre, so a visitor that keeps it must copy it.
    visit(i, out);
  }
}

}  // namespace engine
