#pragma once
// The placement of a scene object: local position, rotation and scale, a
// parent and ordered children. World values are computed from the chain of
// parents on request and kept until the node or one of its parents moves (a
// change marks the node and everything under it), so a moved parent is seen
// at once by every child and an unmoved chain is not walked again.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

// Told when a node's world placement may have changed (its own local values,
// a parent's, or its parent). Told once per change after the placement was
// last read: a node whose world values are still to be worked out is not
// told again until something reads them.
class PlacementWatcher {
public:
  virtual void OnPlacementChanged() = 0;

protected:
  ~PlacementWatcher() = default;
};

class SceneNode {
public:
  explicit SceneNode(SceneObject& owner) : owner_(&owner) {}
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;

  SceneObject& object() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void localPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    WorldChanged();
  }
  Quat localRotation() const { return localRotation_; }
  void localRotation(Quat q) {
    const float len = glm::length(q);
    // Divided even when the length is 1, which gives the same bits: it is
    // one vector division, and whether a rotation's length rounds to
    // exactly 1 is a coin toss that a branch would often guess wrong.
    const Quat normalised = len > 1e-8f ? q / len : IdentityRotation();
    if (normalised == localRotation_) return;
    localRotation_ = normalised;
    turnAndScaleInWorld_ = false;
    WorldChanged();
  }
  Vec3 localScale() const { return localScale_; }
  void localScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    turnAndScaleInWorld_ = false;
    WorldChanged();
  }
  Vec3 localEulerAngles() const;
  void localEulerAngles(Vec3 degrees);

  Vec3 position() const { return parent_ ? parent_->ToWorld(localPosition_) : localPosition_; }
  void position(Vec3 worldPosition) { localPosition(parent_ ? parent_->ToLocal(worldPosition) : worldPosition); }
  Quat rotation() const {
    if (!parent_) return localRotation_;
    RefreshWorld();
    return worldRotation_;
  }
  void rotation(Quat worldRotation) {
    if (parent_) {
      RotationUnderParent(worldRotation);
    } else {
      localRotation(worldRotation);
    }
  }
  Vec3 eulerDegrees() const;
  void eulerDegrees(Vec3 degrees);
  // The world scale, ignoring any shear a rotated, non-uniformly scaled parent makes.
  Vec3 worldScale() const {
    if (!parent_) return localScale_;
    RefreshWorld();
    return worldScale_;
  }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 localMatrix() const;
  const Mat4& localToWorld() const {
    RefreshWorld();
    return world_;
  }
  const Mat4& worldToLocal() const;
  // Moves on whenever the world placement may have changed (this node's or
  // a parent's local values, or its parent); equal numbers read at two
  // times mean the same localToWorld.
  std::uint64_t worldRevision() const {
    // Refreshed first, so the next change moves the number on.
    RefreshWorld();
    return worldRevision_;
  }
  Vec3 ToWorld(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
  Vec3 ToLocal(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }
  Vec3 DirectionToWorld(Vec3 local) const { return rotation() * local; }

  void Translate(Vec3 worldDelta) { position(position() + worldDelta); }
  void LookAt(Vec3 worldTarget, Vec3 worldUp = kUp);

  // At most one watcher per node; nullptr for none.
  PlacementWatcher* placementWatcher() const { return placementWatcher_; }
  void placementWatcher(PlacementWatcher* watcher) { placementWatcher_ = watcher; }

  SceneNode* parent() const { return parent_; }
  SceneNode& root();
  // Re-parents this node (nullptr makes it a root of its object's scene). With
  // keepWorld the world placement is kept; otherwise the local one. Refuses
  // (returns false) to make a node its own ancestor.
  bool Reparent(SceneNode* newParent, bool keepWorld = true);
  bool IsChildOf(const SceneNode& ancestor) const;

  // nullptr when the index is out of range.
  SceneNode* child(int index) const;
  const std::vector<SceneNode*>& children() const { return children_; }
  // A direct child by name, or a descendant by a path such as "Panel/Title".
  SceneNode* Find(std::string_view nameOrPath) const;
  int index() const;
  void MoveToIndex(int index);
  void MoveToEnd() { MoveToIndex(static_cast<int>(1u << 30)); }

private:
  friend class World;
  void DetachFromParent();
  void RotationUnderParent(Quat worldRotation);
  // Marks this node's world values, and those of everything under it, as
  // to be worked out again. A marked node's children are all marked, so
  // marking stops at one that already is; a node that knows its children
  // are all marked (childrenStale_) does not visit them.
  void WorldChanged() {
    if (!worldStale_) MarkWorldChanged();
  }
  void MarkWorldChanged();
  void RefreshWorld() const {
    if (worldStale_) RefreshStaleWorld();
  }
  void RefreshStaleWorld() const;

  SceneObject* owner_;
  SceneNode* parent_ = nullptr;
  std::vector<SceneNode*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityRotation();
  Vec3 localScale_{1.0f};

  // World values as of the last refresh.
  mutable Mat4 world_{1.0f};
  mutable Mat4 worldInverse_{1.0f};
  mutable Quat worldRotation_ = IdentityRotation();
  mutable Vec3 worldScale_{1.0f};
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  // world_'s first three columns are this root's rotation and scale as they
  // are now, so a root that only moved has just its last column to set.
  mutable bool turnAndScaleInWorld_ = false;
  // Every child is marked: set by marking them, cleared when one is worked
  // out again or a child joins. A walker moves every frame while its
  // children (body, effects) are read by nobody headless, so its next move
  // need not visit them again.
  mutable bool childrenStale_ = false;
  std::uint64_t worldRevision_ = 0;
  PlacementWatcher* placementWatcher_ = nullptr;
};

}  // namespace engine
