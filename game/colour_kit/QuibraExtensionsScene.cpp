/*
 * Edits scene objects in place: moves them, resets their local transform, destroys their children
 * or changes the layer of a subtree. The position setters read the whole vector, replace one
 * component and write it back, so the other two keep their values. The destroy functions walk a
 * snapshot of references and test each for null before use, since the child list can change under
 * them.
 */
#include "game/colour_kit/QuibraExtensions.h"

#include <algorithm>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

// The children as they are now: destroying one must not disturb the walk over the others.
std::vector<engine::Ref<engine::SceneObject>> ChildrenOf(const engine::SceneObject& object) {
  // Holds references and not plain pointers, so that a child destroyed during the walk can be
  // noticed by the caller.
  std::vector<engine::Ref<engine::SceneObject>> children;
  for (engine::SceneNode* child : object.node().children()) {
    children.emplace_back(child->object());
  }
  return children;
}

}  // namespace

void QuibraExtensions::SetLocalPositionX(engine::SceneObject& object, float xValue) {
  engine::Vec3 p = object.node().localPosition();
  p.x = xValue;
  object.node().localPosition(p);
}

void QuibraExtensions::SetLocalPositionY(engine::SceneObject& object, float yValue) {
  engine::Vec3 p = object.node().localPosition();
  p.y = yValue;
  object.node().localPosition(p);
}

void QuibraExtensions::SetLocalPositionZ(engine::SceneObject& object, float zValue) {
  engine::Vec3 p = object.node().localPosition();
  p.z = zValue;
  object.node().localPosition(p);
}

void QuibraExtensions::SetPositionY(engine::SceneObject& object, float yValue) {
  engine::Vec3 p = object.node().position();
  p.y = yValue;
  object.node().position(p);
}

// Only the local values are reset, so the object ends up aligned with its parent, not with the
// world origin.
void QuibraExtensions::ResetXForm(engine::SceneObject& object) {
  engine::SceneNode& node = object.node();
  node.localPosition(engine::Vec3(0.0f));
  node.localRotation(engine::IdentityRotation());
  node.localScale(engine::Vec3(1.0f));
}

void QuibraExtensions::DestroyChildren(engine::SceneObject& object, const engine::SceneObject* but) {
  for (const auto& child : ChildrenOf(object)) {
    // A null `but` equals no live child, so then no child is spared.
    if (engine::SceneObject* c = child.get(); c && c != but) {
      object.world().Destroy(*c);
    }
  }
}

void QuibraExtensions::DestroyChildren(engine::SceneObject& object, const std::vector<engine::SceneObject*>& but) {
  for (const auto& child : ChildrenOf(object)) {
    engine::SceneObject* c = child.get();
    // Null entries in `but` are harmless, since c has already been tested; an empty list spares no
    // child.
    if (c && std::find(but.begin(), but.end(), c) == but.end()) {
      object.world().Destroy(*c);
    }
  }
}

void QuibraExtensions::DestroyImmediateChildren(engine::SceneObject& object, const engine::SceneObject* but) {
  const auto children = ChildrenOf(object);
  // Goes from the last child to the first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // A child's OnRemoved may already have taken a sibling with it.
    if (engine::SceneObject* c = it->get(); c && c != but) {
      object.world().DestroyNow(*c);
    }
  }
}

void QuibraExtensions::SetGameLayerRecursive(engine::SceneObject& object, int layer,
                                             const std::vector<int>& exceptedLayers) {
  object.layer(layer);
  // The excepted list only guards the direct children; a walk with an explicit
  // stack keeps deep hierarchies off the call stack.
  std::vector<engine::SceneObject*> pending;
  for (engine::SceneNode* child : object.node().children()) {
    const int childLayer = child->object().layer();
    // The child's own layer is tested before anything is written to it. An excepted child is never
    // pushed, so its whole subtree keeps its layers too.
    if (std::find(exceptedLayers.begin(), exceptedLayers.end(), childLayer) == exceptedLayers.end()) {
      pending.push_back(&child->object());
    }
  }
  // The stack pops from the back, so reversing makes the first child come out first. Together with
  // the reverse push below, this visits each parent before its children and siblings in their list
  // order.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    engine::SceneObject* next = pending.back();
    pending.pop_back();
    next->layer(layer);
    const auto& children = next->node().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.push_back(&(*it)->object());
    }
  }
}

void QuibraExtensions::AppendObjectName(std::string& out, const engine::SceneObject& object) { out += object.name(); }
