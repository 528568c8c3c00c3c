#include "engine/core/scene_node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void SceneNode::localRotation(Quat q) {
  const float len = glm::length(q);
  localRotation_ = len > 1e-8f ? q / len : IdentityRotation();
}

Vec3 SceneNode::localEulerAngles() const { return ToEulerDegrees(localRotation_); }
void SceneNode::localEulerAngles(Vec3 degrees) { localRotation_ = FromEulerDegrees(degrees); }

Vec3 SceneNode::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void SceneNode::position(Vec3 worldPosition) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quat SceneNode::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void SceneNode::rotation(Quat worldRotation) {
  localRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

Vec3 SceneNode::eulerAngles() const { return ToEulerDegrees(rotation()); }
void SceneNode::eulerAngles(Vec3 degrees) { rotation(FromEulerDegrees(degrees)); }

Vec3 SceneNode::worldScale() const {
  return parent_ ? parent_->worldScale() * localScale_ : localScale_;
}

Mat4 SceneNode::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  m = glm::scale(m, localScale_);
  return m;
}

Mat4 SceneNode::localToWorld() const {
  return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

Mat4 SceneNode::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 SceneNode::TransformPoint(Vec3 local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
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

bool SceneNode::SetParent(SceneNode* newParent, bool keepWorld) {
  if (newParent == parent_) return true;
  if (newParent == this || (newParent && newParent->IsChildOf(*this))) return false;
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 oldScale = worldScale();
  owner_->world().Reparent(*owner_, newParent ? &newParent->object() : nullptr);
  if (keepWorld) {
    position(worldPos);
    rotation(worldRot);
    const Vec3 parentScale = parent_ ? parent_->worldScale() : Vec3(1.0f);
    for (int i = 0; i < 3; ++i)
      localScale_[i] = parentScale[i] != 0.0f ? oldScale[i] / parentScale[i] : oldScale[i];
  }
  return true;
}

SceneNode* SceneNode::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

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

int SceneNode::GetSiblingIndex() const {
  if (!parent_) return owner_->world().RootIndexOf(*owner_);
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneNode::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->world().SetRootIndex(*owner_, index);
    return;
  }
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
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
