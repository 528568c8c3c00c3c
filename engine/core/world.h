#pragma once
// The world: every scene object, the scenes, the clocks, the random generator
// and the routines of one running game. It runs frames in the order written
// in frame_order.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_order.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/core/time.h"

namespace engine {

struct WorldOptions {
  std::uint64_t seed = 0;
  // Headless worlds step every clock by fixedStep; others follow the wall clock.
  bool headless = true;
  double fixedStep = 1.0 / 60.0;
  // Windowed worlds never step more than this in one frame.
  double maxStep = 0.1;
  // Seconds of the monotonic clock windowed worlds follow; the steady clock
  // when empty (tests give their own).
  std::function<double()> clock;
  // False for a scratch world made to look at content (on any thread): it
  // never becomes the current world, so the one that plays stays current.
  bool becomesCurrent = true;
};

// Builds the content of a scene by name; the content layer provides it.
class SceneSource {
public:
  virtual ~SceneSource() = default;
  virtual bool HasScene(std::string_view name) const = 0;
  // Fills `scene` with its objects (inside an open creation batch). Returns
  // false, having logged why, when the content is refused.
  virtual bool BuildScene(Scene& scene) = 0;
  // Why the last BuildScene refused its scene, in words for the player's
  // screen; empty when the source keeps no reason.
  virtual std::string LastRefusal() const { return {}; }
};

class World {
public:
  explicit World(const WorldOptions& options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world most recently created or stepped; what free helpers act on.
  static World* Current();

  const WorldOptions& options() const { return options_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }

  // Objects. A new object belongs to the active scene (or under `parent`).
  SceneObject& CreateObject(std::string name = "Object", SceneObject* parent = nullptr);
  // At the end of this frame; still a child of its parent until then.
  void Destroy(SceneObject& object);
  // After `seconds` of scaled time. Scheduling again while pending has no effect.
  void Destroy(SceneObject& object, float seconds);
  void DestroyNow(SceneObject& object);
  void Destroy(Component& component);
  void DestroyNow(Component& component);
  // Moves a root object (or the root of its tree) to the persistent scene.
  void KeepAcrossScenes(SceneObject& object);

  // Active objects only. A name, or a path from a root such as "Canvas/Panel".
  SceneObject* Find(std::string_view nameOrPath) const;
  SceneObject* FindByTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllByTag(std::string_view tag) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (SceneObject* root : AllRoots())
      if (auto* t = root->FindInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (SceneObject* root : AllRoots())
      for (auto* t : root->FindAllInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  // Roots of every loaded scene in load order, then the persistent scene's.
  std::vector<SceneObject*> AllRoots() const;
  // Destroys every object now, kept ones included: for shutting down while
  // the services their components talk to still exist.
  void DestroyAllObjects();

  // While a batch is open, new components wait; closing the outermost batch
  // runs every waiting creation hook, so a whole tree exists before any of
  // its components sees OnCreate.
  class CreationBatch {
  public:
    explicit CreationBatch(World& world) : world_(world) { ++world_.batchDepth_; }
    ~CreationBatch() { world_.EndBatch(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

  private:
    World& world_;
  };

  // Scenes.
  void SetSceneSource(SceneSource* source) { sceneSource_ = source; }
  // Makes an empty loaded scene at once (tests, tools); the first becomes active.
  Scene& CreateScene(std::string name);
  // Additive load; nullptr (with an error logged) when no such scene exists.
  std::shared_ptr<SceneOperation> BeginLoadScene(std::string name);
  // nullptr when the scene is not loaded or is the only loaded scene.
  std::shared_ptr<SceneOperation> BeginUnloadScene(std::string_view name);
  Scene* activeScene() const { return active_; }
  bool MakeSceneActive(Scene& scene);
  Scene* FindScene(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* SceneAt(int index) const;
  Scene& persistentScene() { return *persistent_; }
  // Whether a load or an unload asked for is still to complete.
  bool sceneOperationPending() const { return !operations_.empty(); }

  // Frames.
  void Step();                      // one frame of the world's own clock
  void Step(double unscaledDelta);  // one frame of the given length
  void StepFrames(int frames);
  // Steps until at least `seconds` of unscaled time have passed.
  void StepSeconds(double seconds);
  FrameStage stage() const { return stage_; }
  bool inFrame() const { return inFrame_; }

  // Services hook into stages; hooks run in the order they were added, for
  // as long as the returned handle lives.
  Subscription AddStageHook(FrameStage stage, std::function<void()> hook);

  // One service object per type, owned by whoever registers it.
  template <class T>
  void SetService(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Used by components and nodes.
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines(Component& owner);
  void ComponentAdded(Component& component);
  void ComponentEnabledChanged(Component& component);
  void ActiveChanged(SceneObject& object);
  void Reparent(SceneObject& object, SceneObject* newParent);
  int RootIndexOf(const SceneObject& object) const;
  void SetRootIndex(SceneObject& object, int index);
  std::size_t objectCount() const { return objects_.size(); }
  std::size_t routineCount() const { return routines_.count(); }

private:
  struct PendingDestroy {
    std::weak_ptr<LifetimeToken> life;
    SceneObject* object = nullptr;
    Component* component = nullptr;
    double dueTime = 0.0;
    bool delayed = false;
  };
  struct Hook : SubscriptionState {
    FrameStage stage;
    std::function<void()> fn;
  };

  void RunStage(FrameStage stage);
  void RunHooks(FrameStage stage);
  void RunStarts();
  void RunUpdates();
  void RunDestruction();
  void AdvanceSceneOperations();
  void EndBatch();
  void Awaken(Component& component);
  void RefreshActive(SceneObject& object, bool parentActive);
  void ApplyEnableState(Component& component);
  void Retire(Component& component);
  void Bury();
  void BuryIfIdle();
  void MakeCurrent();
  double ClockSeconds() const;
  void CompactUpdateOrder();
  void CollectTree(SceneObject& object, std::vector<SceneObject*>& out);
  void SetSceneRecursive(SceneObject& object, Scene* scene);
  SceneObject* FindIn(SceneObject& object, std::string_view name) const;
  Scene& SceneForNewObjects();
  void LoadNow(SceneOperation& op);
  void UnloadNow(SceneOperation& op);
  void DropScene(Scene& scene);
  void CollectFind(SceneObject& object, std::string_view tag, std::vector<SceneObject*>& out) const;

  WorldOptions options_;
  Time time_;
  Random random_;
  SceneSource* sceneSource_ = nullptr;

  std::uint64_t nextObjectId_ = 1;
  std::uint64_t nextComponentOrder_ = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> updateOrder_;
  // Queued components are watched, so one destroyed while waiting is skipped.
  using QueuedComponent = std::pair<std::weak_ptr<LifetimeToken>, Component*>;
  std::vector<QueuedComponent> startQueue_;
  std::vector<QueuedComponent> batchQueue_;
  int batchDepth_ = 0;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  Scene* buildingScene_ = nullptr;
  std::vector<std::shared_ptr<SceneOperation>> operations_;
  std::vector<std::unique_ptr<Scene>> unloadedScenes_;

  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<std::unique_ptr<SceneObject>> graveObjects_;
  std::vector<std::unique_ptr<Component>> graveComponents_;

  std::vector<std::shared_ptr<Hook>> hooks_;
  std::unordered_map<std::type_index, void*> services_;
  // User callbacks in progress (see callback_scope.h), routines included.
  int callbackDepth_ = 0;
  RoutineScheduler routines_{*this, callbackDepth_};

  FrameStage stage_ = FrameStage::SceneOperations;
  bool inFrame_ = false;
  double realClockStart_ = 0.0;
  double lastRealClock_ = 0.0;
  std::size_t updateHoles_ = 0;
};

}  // namespace engine
