/*
 * Works out a node's world placement from its local values and its parents, and edits the tree. A
 * change only marks the node and its descendants as stale; the next read that needs world values
 * refreshes the stale parents first, then the node. Both sides share the stale flags, so their
 * order matters. Re-parenting and the order of roots go through the world, while the order of
 * children is kept here.
 */
#include "engine/core/scene_node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// WorldChanged calls this only for a node not yet stale, so three setters in a row without a read
// between them move the revision once.
void SceneNode::MarkWorldChanged() {
  worldStale_ = true;
  inverseStale_ = true;
  ++worldRevision_;
  if (placementWatcher_) placementWatcher_->OnPlacementChanged();
  if (childrenStale_) return;
  for (SceneNode* child : children_) child->WorldChanged();
  childrenStale_ = true;
}

void SceneNode::RefreshStaleWorld() const {
  if (parent_) {
    parent_->RefreshWorld();
    // This child is about to be fresh, so the parent has to visit its children on its next move.
    // Left set, the flag would leave this node at its old placement.
    parent_->childrenStale_ = false;
    world_ = parent_->world_ * localMatrix();
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
    // The columns now include the parent's turn and scale, so the matrix must be built in full if
    // this node becomes a root.
    turnAndScaleInWorld_ = false;
  } else {
    if (turnAndScaleInWorld_) {
      world_[3] = Vec4(localPosition_, 1.0f);
    } else {
      world_ = localMatrix();
      turnAndScaleInWorld_ = true;
    }
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldStale_ = false;
}

Vec3 SceneNode::localEulerAngles() const { return ToEulerDegrees(localRotation_); }
void SceneNode::localEulerAngles(Vec3 degrees) {
  const Quat q = FromEulerDegrees(degrees);
  if (q == localRotation_) return;
  localRotation_ = q;
  turnAndScaleInWorld_ = false;
  WorldChanged();
}

void SceneNode::RotationUnderParent(Quat worldRotation) {
  // World rotation is parent times local, so the parent's inverse on the left leaves the local
  // part.
  localRotation(glm::inverse(parent_->rotation()) * worldRotation);
}

Vec3 SceneNode::eulerDegrees() const { return ToEulerDegrees(rotation()); }
void SceneNode::eulerDegrees(Vec3 degrees) { rotation(FromEulerDegrees(degrees)); }

Mat4 SceneNode::localMatrix() const {
  // Translation times rotation times scale, written out: the same numbers
  // as multiplying the three matrices, without the multiplications by 0 and 1.
  Mat4 m = glm::mat4_cast(localRotation_);
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = Vec4(localPosition_, 1.0f);
  return m;
}

const Mat4& SceneNode::worldToLocal() const {
  RefreshWorld();
  if (inverseStale_) {
    worldInverse_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return worldInverse_;
}

void SceneNode::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  const Vec3 d = worldTarget - position();
  if (glm::length(d) < 1e-6f) return;
  rotation(LookRotation(d, worldUp));
}

SceneNode& SceneNode::root() {
  SceneNode* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
  for (const SceneNode* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

bool SceneNode::Reparent(SceneNode* newParent, bool keepWorld) {
  if (newParent == parent_) return true;
  // Either case would close a loop of parents, and root() would never end.
  if (newParent == this || (newParent && newParent->IsChildOf(*this))) return false;
  // Read before the move, since afterwards these would be worked out through the new parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 oldScale = worldScale();
  owner_->world().Reparent(*owner_, newParent ? &newParent->object() : nullptr);
  WorldChanged();
  if (keepWorld) {
    position(worldPos);
    rotation(worldRot);
    const Vec3 parentScale = parent_ ? parent_->worldScale() : Vec3(1.0f);
    Vec3 scale = oldScale;
    // World scale 6 under a parent scale of 2 becomes local scale 3. An axis where the parent's
    // scale is 0 can't be divided and takes the old world scale as its local one.
    for (int i = 0; i < 3; ++i)
      if (parentScale[i] != 0.0f) scale[i] = oldScale[i] / parentScale[i];
    localScale(scale);
  }
  return true;
}

SceneNode* SceneNode::child(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// For "Panel/Title" the first pass takes "Panel" and leaves "Title". The first child with a
// matching name is followed with no going back to a later namesake, and an empty path gives
// nullptr.
SceneNode* SceneNode::Find(std::string_view path) const {
  const SceneNode* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneNode* next = nullptr;
    for (SceneNode* c : current->children_)
      if (c->object().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<SceneNode*>(current);
}

int SceneNode::index() const {
  if (!parent_) return owner_->world().RootIndexOf(*owner_);
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneNode::MoveToIndex(int index) {
  if (!parent_) {
    owner_->world().SetRootIndex(*owner_, index);
    return;
  }
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the erase, so the index counts the other children: moving A to 2 in A, B, C
  // gives B, C, A.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void SceneNode::DetachFromParent() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  parent_ = nullptr;
}

}  // namespace engine
