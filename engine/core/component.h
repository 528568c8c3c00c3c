#pragma once
// The base of every behaviour attached to a scene object. The world calls the
// hooks at fixed moments:
//   OnCreate   once, when the object is first active (for a scene or a
//              template instance: after every object of it exists)
//   OnActivated   after OnCreate and whenever it becomes enabled and active
//   OnStart    once, before the first frame in which it updates
//   OnUpdate   every frame while enabled and active in hierarchy
//   OnDeactivated  when it stops being enabled and active
//   OnRemoved  when it is destroyed (only if OnCreate ran)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/message.h"
#include "engine/core/pointer_event.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
class SceneNode;
class SceneObject;
class World;

class Component;

// Whether T, or a class between it and Component, has an OnUpdate of its own
// (one it keeps out of reach counts as its own).
template <class T>
constexpr bool HasOwnUpdate() {
  if constexpr (requires { &T::OnUpdate; })
    return !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
  else
    return true;
}

class Component : public HasLifetime {
public:
  Component() = default;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  // Defined with SceneObject (scene_object.h).
  inline SceneNode& node() const;
  inline World& world() const;

  bool enabled() const { return enabled_; }
  void enabled(bool on);
  inline bool running() const;

  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnRemoved() {}
  virtual void OnOverlapBegin(Collider&) {}
  virtual void OnPointerClick(const PointerEvent&) {}

  // Runs the routine's first step at once; the world resumes it afterwards
  // until it ends, it is stopped, or this component is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  // Calls `action` once after `seconds` of scaled time, unless this component
  // is destroyed first.
  RoutineHandle Invoke(std::function<void()> action, float seconds);

  // Registers a handler for messages of this name sent to the object.
  void OnMessage(std::string name, std::function<void(const MessageValue&)> handler);

  template <class T>
  T* Find() const;

  // A component made where its type is known (SceneObject::Attach<T>, content
  // types), marked with whether that type has an OnUpdate of its own: the
  // world's update walk leaves out those that have none.
  template <class T>
  static std::unique_ptr<Component> Made(std::unique_ptr<T> made) {
    static_cast<Component&>(*made).ownUpdate_ = HasOwnUpdate<T>();
    return made;
  }

private:
  friend class World;
  friend class SceneObject;
  friend class RoutineScheduler;

  struct MessageHandler {
    std::string name;
    std::function<void(const MessageValue&)> handler;
  };

  SceneObject* object_ = nullptr;
  std::uint64_t order_ = 0;
  std::size_t updateIndex_ = 0;
  bool ownUpdate_ = true;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  int routineCount_ = 0;
  std::vector<MessageHandler> messageHandlers_;
};

}  // namespace engine

// Components reach their object's API everywhere; scene_object.h needs the
// complete Component above, so it comes last.
#include "engine/core/scene_object.h"
