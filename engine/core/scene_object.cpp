/*
 * Connects a scene object to its world and its node: lookups go through the node, while changes of
 * active state and new components are reported to the world. Messages go straight to the
 * components' handlers.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::uint64_t id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)), node_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::layer(int l) { layer_ = std::clamp(l, 0, 31); }

void SceneObject::active(bool value) {
  if (active_ == value || destroyed_) return;
  active_ = value;
  world_->ActiveChanged(*this);
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
  SceneNode* n = node_.Find(nameOrPath);
  return n ? &n->object() : nullptr;
}

SceneObject* SceneObject::child(int index) const {
  SceneNode* n = node_.child(index);
  return n ? &n->object() : nullptr;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set before the world hears of the component, because its node() and world() reach
  // through it.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->ComponentAdded(c);
  return c;
}

void SceneObject::Send(std::string_view name, const MessageValue& value) {
  // Handlers may add, remove or destroy components; work on a snapshot.
  std::vector<std::pair<std::weak_ptr<LifetimeToken>, std::function<void(const MessageValue&)>>> calls;
  for (const auto& c : components_) {
    if (!c->alive()) continue;
    for (const auto& h : c->messageHandlers_)
      if (h.name == name) calls.emplace_back(c->lifetime(), h.handler);
  }
  // Each handler runs only if its component still lives, so one destroyed by an earlier handler is
  // skipped. Handlers registered during the send wait for the next one.
  for (auto& [life, fn] : calls)
    if (!life.expired()) fn(value);
}

}  // namespace engine
