#pragma once
// Inside the physics layer only: the Bullet collision world and one entry per
// registered collider. Game code uses physics_world.h.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_node.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"

namespace engine {

// Contacts closer than this count as touching, which absorbs the rounding of
// the narrow phase.
inline constexpr float kTouchTolerance = 1e-4f;

// The order colliders are listed in and ties are broken by: creation order of
// their scene objects, then their place among the object's components.
struct ColliderOrder {
  std::uint64_t objectId = 0;
  std::size_t componentIndex = 0;
  friend auto operator<=>(const ColliderOrder&, const ColliderOrder&) = default;
};
ColliderOrder OrderOf(const Collider& collider);

class ColliderRegistry;
struct ColliderEntry;

// The watcher of its collider's node, too: the first entry of a node heads
// a list of the node's entries, each marked changed when the node moves.
struct ColliderEntry final : PlacementWatcher {
  ColliderRegistry* registry = nullptr;
  Ref<Collider> collider;
  // The collider's object, to tell whether its node is still there.
  Ref<SceneObject> object;
  const Collider* key = nullptr;
  // The collider's node (a component keeps its object), read here so it is
  // fetched alongside the collider rather than after it.
  const SceneNode* node = nullptr;
  // Never reused, so a collider switched off and on again is a new entry.
  std::uint64_t serial = 0;
  // The id of the collider's object, which orders entries before their
  // place among the object's components does (see ColliderOrder).
  std::uint64_t objectId = 0;
  std::unique_ptr<btCollisionObject> body;
  std::unique_ptr<btCollisionShape> shape;
  // What the collision world holds; empty while the entry is out of it.
  std::optional<ColliderShape> placed;
  // In its node's list of entries, and the one after it there.
  bool watching = false;
  ColliderEntry* nextOnNode = nullptr;
  // Waiting to be placed again (its node moved, a field changed, or it is
  // new); only a changed entry is looked at by Sync.
  bool changed = false;
  // In the registry's list of placed triggers.
  bool inTriggers = false;
  // The body's box in the collision world while placed.
  btVector3 boundsMin{0, 0, 0};
  btVector3 boundsMax{0, 0, 0};
  // The body's broadphase record while placed, and the box its leaf in the
  // tree has: only the registry files its bodies, so this copy stays what the
  // tree holds, and a moved body is re-filed without walking body, proxy and
  // leaf one after the other.
  btDbvtProxy* proxy = nullptr;
  btDbvtVolume treeBox;
  bool warnedUnplaceable = false;

  // The collider, when it is alive, enabled, active and in the collision world.
  Collider* live() const;

  void OnPlacementChanged() override;
};

// A placed entry as a query among candidates reads it, copied out of the
// entry, its body and its shape so that a run of queries reads one array.
struct OverlapCandidate {
  // The body's box as filed in the broadphase.
  btVector3 min;
  btVector3 max;
  btVector3 origin;
  // The sphere's radius, as its Bullet shape gives it; 0 for other shapes.
  btScalar radius = 0;
  bool sphere = false;
  ColliderEntry* entry = nullptr;
};

class ColliderRegistry {
public:
  ColliderRegistry();
  ~ColliderRegistry();
  ColliderRegistry(const ColliderRegistry&) = delete;
  ColliderRegistry& operator=(const ColliderRegistry&) = delete;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  // A field of the collider changed: its entry is placed again by the next Sync.
  void Changed(Collider& collider);
  // Places again, where their nodes say, the entries marked changed since the
  // last Sync, dropping those whose collider is gone or off; the others are
  // left as they are, so a Sync with nothing changed does nothing.
  void Sync();
  // Marks the entry to be placed again by the next Sync.
  void MarkChanged(ColliderEntry& entry) {
    ++revision_;
    if (entry.changed) return;
    entry.changed = true;
    changed_.push_back(&entry);
  }
  // Broadphase tree upkeep, once per frame.
  void Maintain();

  btCollisionWorld& collisionWorld() { return world_; }
  static ColliderEntry* EntryOf(const btCollisionObject* body);

  // Every entry, in registration order (serials ascending); entries out of
  // the collision world have no `placed`.
  const std::vector<std::unique_ptr<ColliderEntry>>& entries() const { return entries_; }
  // Entries in the collision world, in registration order.
  std::vector<ColliderEntry*> placedEntries() const;
  // The placed entries whose collider was a trigger at the last Sync, in
  // registration order; good until the next Remove or Sync.
  const std::vector<ColliderEntry*>& placedTriggers() const { return triggers_; }
  // Entries overlapping or touching `probe` that `accept` lets through, in
  // creation order. The probe may be one of the entries' own bodies.
  std::vector<ColliderEntry*> Overlaps(btCollisionObject& probe,
                                       const std::function<bool(const ColliderEntry&)>& accept);
  // Moves on whenever a collider is added, removed or marked changed: equal
  // numbers read at two times mean every entry is where it was.
  std::uint64_t revision() const { return revision_; }
  // The placed entries whose box as filed meets [min, max], in no order:
  // the candidates of every query inside that box while the revision holds.
  void Gather(const btVector3& min, const btVector3& max, std::vector<OverlapCandidate>& out);
  // What Overlaps would answer for `probe`, of the candidates Gather found
  // for a box around it while the revision held, in creation order.
  std::vector<ColliderEntry*> OverlapsAmong(const std::vector<OverlapCandidate>& candidates, btCollisionObject& probe,
                                            const std::function<bool(const ColliderEntry&)>& accept);
  // How far along a ray from `origin` anything placed can be met by a sphere
  // of `radius`: maxDistance, shortened to just past the box around every
  // placed collider. 0 when nothing is placed.
  float Reach(const btVector3& origin, float maxDistance, float radius) const;

private:
  // Places the entry, or takes it out (warning once) when the shape is out of range.
  void PlaceIfPlaceable(ColliderEntry& entry, const Collider& collider, const ColliderShape& shape);
  // Into the collision world with a new shape (out of it first if placed).
  void Reshape(ColliderEntry& entry, const ColliderShape& shape);
  // A placed body to the centre and rotation of `shape`, whose geometry it has.
  void Move(ColliderEntry& entry, const ColliderShape& shape);
  // The placed body's box (boundsMin, boundsMax), as its shape gives it;
  // `origin` is where the body was just put.
  static void WorkOutBounds(ColliderEntry& entry, const btVector3& origin);
  void Unplace(ColliderEntry& entry);
  // Into or out of the list of placed triggers.
  void FileTrigger(ColliderEntry& entry, bool trigger);
  // The entry follows its node's moves.
  void Watch(ColliderEntry& entry, Collider& collider);
  void Unwatch(ColliderEntry& entry);
  std::vector<std::unique_ptr<ColliderEntry>>::iterator Find(std::uint64_t serial);
  // Takes the entry out; the iterator to the one after it.
  std::vector<std::unique_ptr<ColliderEntry>>::iterator Erase(std::vector<std::unique_ptr<ColliderEntry>>::iterator it);

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  // Pairs are never read from the broadphase (triggers ask for contacts), so
  // it keeps none.
  btNullPairCache pairCache_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;

  std::vector<std::unique_ptr<ColliderEntry>> entries_;
  std::vector<ColliderEntry*> triggers_;
  // The entries marked changed, in the order they were marked.
  std::vector<ColliderEntry*> changed_;
  std::vector<ColliderEntry*> placing_;
  std::unordered_map<const Collider*, std::uint64_t> serials_;
  // Overlaps' candidates, kept for their memory.
  std::vector<OverlapCandidate> candidates_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t revision_ = 0;
  // The box around every placed body, for Reach: worked out when asked for
  // after a Sync or an entry's leaving, since most frames cast no ray.
  mutable btVector3 boundsMin_{0, 0, 0};
  mutable btVector3 boundsMax_{0, 0, 0};
  mutable bool hasBounds_ = false;
  mutable bool boundsKnown_ = false;
};

}  // namespace engine
