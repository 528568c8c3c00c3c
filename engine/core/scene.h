#pragma once
// A scene: a named set of root objects. Scenes are loaded and unloaded by name
// through the world, asynchronously; a SceneOperation reports when it is done.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
public:
  Scene(World& world, std::string name, bool persistent)
      : world_(&world), name_(std::move(name)), persistent_(persistent) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  World& world() const { return *world_; }
  // The persistent scene holds objects kept across scene changes; it is not
  // one of the loaded scenes.
  bool persistent() const { return persistent_; }
  bool isLoaded() const { return loaded_; }

  const std::vector<SceneObject*>& rootObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

private:
  friend class World;
  World* world_;
  std::string name_;
  bool persistent_;
  bool loaded_ = false;
  std::vector<SceneObject*> roots_;
};

class SceneOperation {
public:
  enum class Kind { Load, Unload };

  SceneOperation(Kind kind, std::string sceneName) : kind_(kind), sceneName_(std::move(sceneName)) {}

  Kind kind() const { return kind_; }
  const std::string& sceneName() const { return sceneName_; }
  bool isDone() const { return done_; }
  // True when the operation ended without doing its work (content refused).
  bool failed() const { return failed_; }
  // Why a load failed, when the scene source said; empty otherwise.
  const std::string& refusal() const { return refusal_; }
  // 0 when asked for, 0.5 once under way, 1 when done.
  float progress() const { return done_ ? 1.0f : (started_ ? 0.5f : 0.0f); }

private:
  friend class World;
  Kind kind_;
  std::string sceneName_;
  bool started_ = false;
  bool done_ = false;
  bool failed_ = false;
  std::string refusal_;
};

}  // namespace engine
