// The world's scenes: the loaded list, the kept scene, and the loads and
// unloads that complete in the frame after they were asked for.

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// Changes just the scene pointers; the callers move the root between the scenes' root lists
// themselves.
void World::SetSceneRecursive(SceneObject& object, Scene* scene) {
  object.scene_ = scene;
  for (SceneNode* child : object.node_.children_) SetSceneRecursive(child->object(), scene);
}

void World::KeepAcrossScenes(SceneObject& object) {
  SceneObject& root = object.node_.root().object();
  if (root.destroyed_ || root.scene_ == persistent_.get()) return;
  // Unloading destroys what is in a scene's root list, so leaving that list is what lets the tree
  // survive.
  if (root.scene_) std::erase(root.scene_->roots_, &root);
  persistent_->roots_.push_back(&root);
  SetSceneRecursive(root, persistent_.get());
}

Scene& World::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>(*this, std::move(name), false);
  scene->loaded_ = true;
  Scene& ref = *scene;
  scenes_.push_back(std::move(scene));
  if (!active_) active_ = &ref;
  return ref;
}

std::shared_ptr<SceneOperation> World::BeginLoadScene(std::string name) {
  if (!sceneSource_ || !sceneSource_->HasScene(name)) {
    Log::Error(fmt::format("Scene '{}' couldn't be loaded: no scene of that name in the content", name));
    return nullptr;
  }
  // Loads aren't checked for duplicates: asking twice builds two scenes of one name, and FindScene
  // then returns the earlier.
  auto op = std::make_shared<SceneOperation>(SceneOperation::Kind::Load, std::move(name));
  operations_.push_back(op);
  return op;
}

std::shared_ptr<SceneOperation> World::BeginUnloadScene(std::string_view name) {
  Scene* scene = FindScene(name);
  if (!scene || scenes_.size() <= 1) return nullptr;
  // A second unload of the same name is refused while the first is pending.
  for (const auto& op : operations_)
    if (op->kind() == SceneOperation::Kind::Unload && op->sceneName() == name) return nullptr;
  auto op = std::make_shared<SceneOperation>(SceneOperation::Kind::Unload, std::string(name));
  operations_.push_back(op);
  return op;
}

bool World::MakeSceneActive(Scene& scene) {
  if (scene.persistent_ || !scene.loaded_) return false;
  for (const auto& s : scenes_)
    if (s.get() == &scene) {
      active_ = &scene;
      return true;
    }
  return false;
}

Scene* World::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

Scene* World::SceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return scenes_[static_cast<std::size_t>(index)].get();
}

void World::AdvanceSceneOperations() {
  // An operation starts in the frame it was asked for and completes in the
  // next one, so a load is never done in the frame that asked for it.
  const auto snapshot = operations_;
  for (const auto& op : snapshot) {
    if (!op->started_) {
      op->started_ = true;
      continue;
    }
    if (op->kind_ == SceneOperation::Kind::Load) {
      LoadNow(*op);
    } else {
      UnloadNow(*op);
    }
    // Set for failures too, so whoever waits on done_ must also look at failed_.
    op->done_ = true;
    std::erase(operations_, op);
  }
}

void World::LoadNow(SceneOperation& op) {
  auto owned = std::make_unique<Scene>(*this, op.sceneName_, false);
  Scene& scene = *owned;
  scenes_.push_back(std::move(owned));
  bool ok = false;
  {
    CreationBatch batch(*this);
    buildingScene_ = &scene;
    ok = sceneSource_ && sceneSource_->BuildScene(scene);
    // Cleared before the batch closes, so parentless objects made by the OnCreate hooks go to the
    // active scene, which may be a different one.
    buildingScene_ = nullptr;
    if (!ok) {
      // Destroyed while the batch is still open, so waiting components of a refused scene never
      // see OnCreate, and therefore no OnRemoved either.
      for (auto roots = scene.roots_; SceneObject * root : roots) DestroyNow(*root);
    } else {
      scene.loaded_ = true;
      if (!active_) active_ = &scene;
    }
  }
  // The batch has closed by now, so a successful scene's creation hooks ran with it already marked
  // loaded.
  if (!ok) {
    op.failed_ = true;
    op.refusal_ = sceneSource_ ? sceneSource_->LastRefusal() : "no content to build scenes from";
    DropScene(scene);
  }
}

void World::UnloadNow(SceneOperation& op) {
  Scene* scene = FindScene(op.sceneName_);
  // The scene is looked up again by name because it may have gone since the request.
  if (!scene) {
    op.failed_ = true;
    return;
  }
  // Cleared first, so a destroy hook can't make the departing scene active through
  // MakeSceneActive.
  scene->loaded_ = false;
  for (auto roots = scene->roots_; SceneObject * root : roots) DestroyNow(*root);
  DropScene(*scene);
  // The oldest remaining scene takes over. With none left active_ is null, and SceneForNewObjects
  // makes a new scene when one is needed.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

// The scene leaves the loaded list; its memory waits for Bury, like objects'.
void World::DropScene(Scene& scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  // The scene must still be in scenes_, as the search result isn't checked. Its address stays
  // valid until Bury, which UnloadNow and buried objects rely on.
  unloadedScenes_.push_back(std::move(*it));
  scenes_.erase(it);
}

}  // namespace engine
