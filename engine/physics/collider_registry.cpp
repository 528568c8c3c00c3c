#include "engine/physics/collider_registry.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_shape.h"

namespace engine {

ColliderOrder OrderOf(const Collider& collider) {
  const auto& components = collider.object().components();
  std::size_t index = 0;
  while (index < components.size() && components[index].get() != &collider) ++index;
  return {collider.object().id(), index};
}

void ColliderEntry::OnPlacementChanged() {
  for (ColliderEntry* entry = this; entry; entry = entry->nextOnNode) entry->registry->MarkChanged(*entry);
}

Collider* ColliderEntry::live() const {
  Collider* c = collider.get();
  return c && placed && c->running() ? c : nullptr;
}

namespace {

// Contacts are asked for a few bodies at a time and no pairs are kept, so a
// handful of pooled manifolds and algorithms is plenty; beyond its pools
// Bullet takes from the heap. Its default pools of 4096 each write some 4 MB
// of pages when the registry is made, for nothing.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 16;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
  return info;
}

}  // namespace

ColliderRegistry::ColliderRegistry()
    : configuration_(SmallPools()),
      dispatcher_(&configuration_),
      broadphase_(&pairCache_),
      world_(&dispatcher_, &broadphase_, &configuration_) {
  // A moving body's box in the broadphase tree reaches ahead of it by its own
  // half size, so walking bodies are re-filed in the tree every few dozen
  // frames rather than every few: the tree only ever narrows the candidates.
  broadphase_.setVelocityPrediction(1.0f);
  // No pairs are ever looked for (see Maintain), so none as bodies move either.
  broadphase_.m_deferedcollide = true;
}

ColliderRegistry::~ColliderRegistry() {
  // Nodes that outlive the registry stop telling it of their moves.
  for (auto& entry : entries_)
    if (SceneObject* object = entry->watching ? entry->object.get() : nullptr) object->node().placementWatcher(nullptr);
  // The collision world touches its bodies when it goes, so they leave first.
  for (auto& entry : entries_) Unplace(*entry);
}

ColliderEntry* ColliderRegistry::EntryOf(const btCollisionObject* body) {
  return body ? static_cast<ColliderEntry*>(body->getUserPointer()) : nullptr;
}

std::vector<std::unique_ptr<ColliderEntry>>::iterator ColliderRegistry::Find(std::uint64_t serial) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                             [](const std::unique_ptr<ColliderEntry>& e, std::uint64_t s) { return e->serial < s; });
  return it != entries_.end() && (*it)->serial == serial ? it : entries_.end();
}

void ColliderRegistry::Add(Collider& collider) {
  if (auto it = serials_.find(&collider); it != serials_.end()) {
    auto entry = Find(it->second);
    if (entry != entries_.end() && (*entry)->collider.get() == &collider) return;
    // A collider at the address of one that went without saying so.
    if (entry != entries_.end()) Erase(entry);
    serials_.erase(&collider);
  }
  auto entry = std::make_unique<ColliderEntry>();
  entry->registry = this;
  entry->collider = Ref<Collider>(collider);
  entry->object = Ref<SceneObject>(collider.object());
  entry->key = &collider;
  entry->node = &collider.node();
  entry->objectId = collider.object().id();
  entry->serial = nextSerial_++;
  entry->body = std::make_unique<btCollisionObject>();
  entry->body->setUserPointer(entry.get());
  serials_[&collider] = entry->serial;
  ++revision_;
  Watch(*entry, collider);
  MarkChanged(*entry);
  entries_.push_back(std::move(entry));
}

void ColliderRegistry::Watch(ColliderEntry& entry, Collider& collider) {
  SceneNode& node = collider.node();
  // The node's list gains the entry at its head.
  entry.nextOnNode = dynamic_cast<ColliderEntry*>(node.placementWatcher());
  node.placementWatcher(&entry);
  entry.watching = true;
}

void ColliderRegistry::Unwatch(ColliderEntry& entry) {
  if (!entry.watching) return;
  entry.watching = false;
  SceneObject* object = entry.object.get();
  if (!object) return;  // its node went with it
  SceneNode& node = object->node();
  if (node.placementWatcher() == &entry) {
    node.placementWatcher(entry.nextOnNode);
    return;
  }
  for (auto* before = dynamic_cast<ColliderEntry*>(node.placementWatcher()); before; before = before->nextOnNode)
    if (before->nextOnNode == &entry) {
      before->nextOnNode = entry.nextOnNode;
      return;
    }
}

void ColliderRegistry::Changed(Collider& collider) {
  auto it = serials_.find(&collider);
  if (it == serials_.end()) return;
  auto entry = Find(it->second);
  if (entry != entries_.end() && (*entry)->collider.get() == &collider) MarkChanged(**entry);
}

void ColliderRegistry::Remove(Collider& collider) {
  auto it = serials_.find(&collider);
  if (it == serials_.end()) return;
  auto entry = Find(it->second);
  if (entry != entries_.end()) Erase(entry);
}

std::vector<std::unique_ptr<ColliderEntry>>::iterator ColliderRegistry::Erase(
    std::vector<std::unique_ptr<ColliderEntry>>::iterator it) {
  ColliderEntry& entry = **it;
  ++revision_;
  Unplace(entry);
  Unwatch(entry);
  if (entry.changed) std::erase(changed_, &entry);
  if (auto key = serials_.find(entry.key); key != serials_.end() && key->second == entry.serial) serials_.erase(key);
  return entries_.erase(it);
}

void ColliderRegistry::Sync() {
  if (changed_.empty()) return;
  boundsKnown_ = false;
  // Placing reads each node, which is what lets it tell of its next move.
  placing_.swap(changed_);
  for (ColliderEntry* entry : placing_) {
    entry->changed = false;
    Collider* collider = entry->collider.get();
    if (!collider || !collider->running()) {
      if (auto it = Find(entry->serial); it != entries_.end()) Erase(it);
      continue;
    }
    PlaceIfPlaceable(*entry, *collider, collider->worldShape());
    FileTrigger(*entry, collider->isTrigger());
  }
  placing_.clear();
}

void ColliderRegistry::FileTrigger(ColliderEntry& entry, bool trigger) {
  const bool filed = trigger && entry.placed;
  if (filed == entry.inTriggers) return;
  entry.inTriggers = filed;
  auto at = std::lower_bound(triggers_.begin(), triggers_.end(), entry.serial,
                             [](const ColliderEntry* e, std::uint64_t serial) { return e->serial < serial; });
  if (filed)
    triggers_.insert(at, &entry);
  else
    triggers_.erase(at);
}

void ColliderRegistry::PlaceIfPlaceable(ColliderEntry& entry, const Collider& collider, const ColliderShape& shape) {
  // A placed geometry was checked when it was placed; a body that keeps it
  // has only its placement to check.
  const bool sameGeometry = entry.placed && SameGeometry(*entry.placed, shape);
  if (!(sameGeometry ? IsPlaceablePlacement(shape) : IsPlaceable(shape))) {
    if (!entry.warnedUnplaceable)
      Log::Warning(fmt::format("The {} collider of \"{}\" is out of range and takes no part in physics",
                               ShapeKindName(shape.kind), collider.object().name()));
    entry.warnedUnplaceable = true;
    Unplace(entry);
    return;
  }
  entry.warnedUnplaceable = false;
  if (!sameGeometry)
    Reshape(entry, shape);
  else if (entry.placed->center != shape.center || entry.placed->rotation != shape.rotation)
    Move(entry, shape);
}

inline void ColliderRegistry::WorkOutBounds(ColliderEntry& entry, const btVector3& origin) {
  if (entry.placed->kind == ShapeKind::Sphere) {
    // btSphereShape::getAabb, without the virtual calls: the shape's radius
    // is the one it was made with (times its unit scaling).
    const btScalar radius = entry.placed->radius;
    const btVector3 extent(radius, radius, radius);
    entry.boundsMin = origin - extent;
    entry.boundsMax = origin + extent;
    return;
  }
  entry.shape->getAabb(entry.body->getWorldTransform(), entry.boundsMin, entry.boundsMax);
}

void ColliderRegistry::Reshape(ColliderEntry& entry, const ColliderShape& shape) {
  // A body keeps its broadphase proxy's shape type, so a new shape goes in
  // with a new proxy.
  Unplace(entry);
  entry.shape = MakeBulletShape(shape);
  entry.body->setCollisionShape(entry.shape.get());
  entry.body->setWorldTransform(BulletTransform(shape));
  world_.addCollisionObject(entry.body.get());
  entry.placed = shape;
  entry.proxy = static_cast<btDbvtProxy*>(entry.body->getBroadphaseHandle());
  entry.treeBox = entry.proxy->leaf->volume;
  WorkOutBounds(entry, ToBullet(shape.center));
}

void ColliderRegistry::Move(ColliderEntry& entry, const ColliderShape& shape) {
  // A body that only moved keeps its basis. The body is written, never read:
  // Bullet's setWorldTransform would also count a revision of the body, which
  // only its compound shapes and simulated bodies look at.
  btTransform& placement = entry.body->getWorldTransform();
  const btVector3 origin = ToBullet(shape.center);
  if (entry.placed->rotation == shape.rotation)
    placement.setOrigin(origin);
  else
    placement = BulletTransform(shape);
  entry.placed->center = shape.center;
  entry.placed->rotation = shape.rotation;
  WorkOutBounds(entry, origin);
  // What btCollisionWorld::updateSingleAabb files for a body that is never
  // simulated (ours are all static objects to Bullet), from the box just
  // worked out instead of asking the shape again.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  const btVector3 filedMin = entry.boundsMin - threshold;
  const btVector3 filedMax = entry.boundsMax + threshold;
  btDbvtProxy& proxy = *entry.proxy;
  if (entry.treeBox.Contain(btDbvtVolume::FromMM(filedMin, filedMax))) {
    // Still inside its (predicted) box in the tree, where setAabb would leave
    // the tree as it is: only the proxy's own record of its box moves on.
    proxy.m_aabbMin = filedMin;
    proxy.m_aabbMax = filedMax;
    return;
  }
  broadphase_.setAabb(&proxy, filedMin, filedMax, &dispatcher_);
  entry.treeBox = proxy.leaf->volume;
}

void ColliderRegistry::Unplace(ColliderEntry& entry) {
  FileTrigger(entry, false);
  if (!entry.placed) return;
  world_.removeCollisionObject(entry.body.get());
  entry.placed.reset();
  boundsKnown_ = false;
  entry.proxy = nullptr;
}

void ColliderRegistry::Maintain() {
  // The tree upkeep of btDbvtBroadphase::calculateOverlappingPairs, without
  // its search for pairs (never read) and without moving bodies left still to
  // the second tree, which only spares that search and would take away the
  // predicted box a moving body is kept in (see Move).
  btDbvt& moving = broadphase_.m_sets[0];
  moving.optimizeIncremental(1 + (moving.m_leaves * broadphase_.m_dupdates) / 100);
}

std::vector<ColliderEntry*> ColliderRegistry::placedEntries() const {
  std::vector<ColliderEntry*> out;
  for (const auto& entry : entries_)
    if (entry->placed) out.push_back(entry.get());
  return out;
}

namespace {

// Collects what Bullet's narrow phase finds touching the probe.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
  explicit OverlapCollector(const btCollisionObject& probe) : probe_(probe) {}

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    const btCollisionObject* other =
        a->getCollisionObject() == &probe_ ? b->getCollisionObject() : a->getCollisionObject();
    if (point.getDistance() <= kTouchTolerance)
      if (ColliderEntry* entry = ColliderRegistry::EntryOf(other)) Found(entry);
    return 0;
  }

  void Found(ColliderEntry* entry) {
    if (std::find(found.begin(), found.end(), entry) == found.end()) found.push_back(entry);
  }

  std::vector<ColliderEntry*> found;

private:
  const btCollisionObject& probe_;
};

// The entries found, in creation order. Nothing has run since they were
// found live, so they still are. Entries of different objects are ordered by
// their objects' ids alone; the place among the components, a walk of them,
// only settles two colliders of one object.
std::vector<ColliderEntry*> InCreationOrder(std::vector<ColliderEntry*> found) {
  std::sort(found.begin(), found.end(), [](const ColliderEntry* x, const ColliderEntry* y) {
    if (x->objectId != y->objectId) return x->objectId < y->objectId;
    return OrderOf(*x->collider) < OrderOf(*y->collider);
  });
  return found;
}

class Gatherer : public btBroadphaseAabbCallback {
public:
  Gatherer(const btVector3& min, const btVector3& max, std::vector<OverlapCandidate>& out)
      : min_(min), max_(max), out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    // As in OverlapCollector: the box as filed now, not the tree's.
    if (!TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, min_, max_)) return true;
    const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    ColliderEntry* entry = ColliderRegistry::EntryOf(body);
    if (!entry) return true;
    OverlapCandidate& candidate = out_.emplace_back();
    candidate.min = proxy->m_aabbMin;
    candidate.max = proxy->m_aabbMax;
    candidate.origin = body->getWorldTransform().getOrigin();
    const btCollisionShape* shape = body->getCollisionShape();
    candidate.sphere = shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    if (candidate.sphere) candidate.radius = static_cast<const btSphereShape*>(shape)->getRadius();
    candidate.entry = entry;
    return true;
  }

private:
  btVector3 min_;
  btVector3 max_;
  std::vector<OverlapCandidate>& out_;
};

}  // namespace

std::vector<ColliderEntry*> ColliderRegistry::Overlaps(btCollisionObject& probe,
                                                       const std::function<bool(const ColliderEntry&)>& accept) {
  btVector3 min, max;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), min, max);
  Gather(min, max, candidates_);
  return OverlapsAmong(candidates_, probe, accept);
}

void ColliderRegistry::Gather(const btVector3& min, const btVector3& max, std::vector<OverlapCandidate>& out) {
  out.clear();
  Gatherer gatherer(min, max, out);
  broadphase_.aabbTest(min, max, gatherer);
}

std::vector<ColliderEntry*> ColliderRegistry::OverlapsAmong(const std::vector<OverlapCandidate>& candidates,
                                                            btCollisionObject& probe,
                                                            const std::function<bool(const ColliderEntry&)>& accept) {
  // What Bullet's contactTest does with each body the broadphase hands it
  // (the probe's own body aside: the liveness and layer checks, then the
  // narrow phase of the pair), with two exceptions that change no answer.
  // A body whose box as filed does not meet the probe's cannot touch it: the
  // tree keeps a moving body's box stretched ahead of it (see Move), so it
  // hands over many of those. And two spheres are tested here with the sums
  // Bullet's sphere-sphere algorithm makes (probe first), without making the
  // algorithm and its contact manifold for the pair, which cost several
  // times the test; the collider is asked whether it counts only when it
  // touches.
  OverlapCollector collector(probe);
  btVector3 probeMin, probeMax;
  const btCollisionShape* shape = probe.getCollisionShape();
  shape->getAabb(probe.getWorldTransform(), probeMin, probeMax);
  const bool probeIsSphere = shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  const btScalar probeRadius = probeIsSphere ? static_cast<const btSphereShape*>(shape)->getRadius() : 0;
  const btVector3& probeOrigin = probe.getWorldTransform().getOrigin();
  for (const OverlapCandidate& candidate : candidates) {
    if (!TestAabbAgainstAabb2(candidate.min, candidate.max, probeMin, probeMax)) continue;
    ColliderEntry* entry = candidate.entry;
    if (entry->body.get() == &probe) continue;
    if (probeIsSphere && candidate.sphere) {
      const btScalar radii = probeRadius + candidate.radius;
      const btScalar length = (probeOrigin - candidate.origin).length();
      if (!(length > radii) && length - radii <= kTouchTolerance && entry->live() && accept(*entry))
        collector.Found(entry);
      continue;
    }
    if (entry->live() && accept(*entry)) world_.contactPairTest(&probe, entry->body.get(), collector);
  }
  return InCreationOrder(std::move(collector.found));
}

float ColliderRegistry::Reach(const btVector3& origin, float maxDistance, float radius) const {
  if (!boundsKnown_) {
    hasBounds_ = false;
    for (const auto& entry : entries_) {
      if (!entry->placed) continue;
      if (!hasBounds_) {
        boundsMin_ = entry->boundsMin;
        boundsMax_ = entry->boundsMax;
        hasBounds_ = true;
      } else {
        boundsMin_.setMin(entry->boundsMin);
        boundsMax_.setMax(entry->boundsMax);
      }
    }
    boundsKnown_ = true;
  }
  if (!hasBounds_) return 0.0f;
  const btVector3 center = (boundsMin_ + boundsMax_) * 0.5f;
  const float farthest = (center - origin).length() + (boundsMax_ - center).length() + radius + 1.0f;
  return std::min(maxDistance, farthest);
}

}  // namespace engine
