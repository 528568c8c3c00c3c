#pragma once
// A scene object: name, tag, layer, active flag, a scene node and an ordered
// list of components. Objects are made and destroyed through their world.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/lifetime.h"
#include "engine/core/message.h"
#include "engine/core/scene_node.h"

namespace engine {

class Component;
class Scene;
class World;

class SceneObject : public HasLifetime {
public:
  SceneObject(World& world, std::uint64_t id, std::string name);
  ~SceneObject();

  std::uint64_t id() const { return id_; }
  World& world() const { return *world_; }
  // The scene this object belongs to: a loaded scene, or the world's
  // persistent scene for objects kept across scene changes.
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void tag(std::string t) { tag_ = std::move(t); }
  bool HasTag(std::string_view t) const { return tag_ == t; }
  // 0..31; values outside are clamped.
  int layer() const { return layer_; }
  void layer(int l);

  bool active() const { return active_; }
  bool activeInTree() const { return activeInTree_; }
  // Shows or hides this object and its children; components see
  // OnActivated/OnDeactivated as their active state changes.
  void active(bool value);

  SceneNode& node() { return node_; }
  const SceneNode& node() const { return node_; }
  SceneObject* parent() const { return node_.parent() ? &node_.parent()->object() : nullptr; }
  SceneObject* FindChild(std::string_view nameOrPath) const;
  SceneObject* child(int index) const;

  // True from the moment destruction is scheduled (deferred or delayed).
  bool destructionPending() const { return destroyPending_; }

  template <class T, class... A>
  T& Attach(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(Component::Made(std::move(owned)));
    return ref;
  }
  Component& Attach(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* Find() const {
    for (const auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first in child order;
  // inactive objects are skipped unless includeInactive.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInTree_) return nullptr;
    if (auto* t = Find<T>()) return t;
    for (SceneNode* c : node_.children())
      if (auto* t = c->object().template FindInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* FindInParents() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (auto* t = o->Find<T>()) return t;
    return nullptr;
  }

  // Delivers a named message to every handler that this object's components
  // registered for that name, in component order.
  void Send(std::string_view name, const MessageValue& value = {});

private:
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInTree_) return;
    for (auto* t : FindAll<T>()) out.push_back(t);
    for (SceneNode* c : node_.children()) c->object().template CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInTree_ = true;
  bool destroyPending_ = false;
  bool destroyed_ = false;
  Scene* scene_ = nullptr;
  SceneNode node_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::Find() const {
  return object_->template Find<T>();
}

inline SceneNode& Component::node() const { return object_->node(); }
inline World& Component::world() const { return object_->world(); }
inline bool Component::running() const { return alive() && enabled_ && object_ && object_->activeInTree(); }

}  // namespace engine
