/*
 * Runs a world frame by frame, deciding when component hooks are called and when destroyed memory
 * is freed. Step advances the clocks, runs the stages of kFrameOrder and then buries what died. A
 * new or newly shown component goes through Awaken to OnCreate, then through ApplyEnableState to
 * OnActivated, which queues it for OnStart; RunUpdates skips it until that has run. Destruction
 * calls the closing hooks, ends lifetimes and moves ownership to the grave lists, which Bury
 * empties when no frame or callback is in progress. The queues therefore pair raw pointers with a
 * weak lifetime that is tested before the pointer is used.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/callback_scope.h"

namespace engine {

namespace {

World* g_current = nullptr;

double WallClockSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

World::World(const WorldOptions& options) : options_(options), random_(options.seed) {
  persistent_ = std::make_unique<Scene>(*this, "Kept", true);
  persistent_->loaded_ = true;
  // Both marks come from one reading, so a windowed world's real time counts from construction and
  // its first Step measures from here.
  realClockStart_ = ClockSeconds();
  lastRealClock_ = realClockStart_;
  if (options_.becomesCurrent) MakeCurrent();
}

World::~World() {
  // Destroy hooks may ask for Current(), so this world takes that place before its teardown, even
  // if another was stepped last.
  if (options_.becomesCurrent) MakeCurrent();
  DestroyAllObjects();
  routines_.Clear();
  Bury();
  if (g_current == this) {
    g_current = nullptr;
    SetCurrentRandom(nullptr);
  }
}

World* World::Current() { return g_current; }

void World::DestroyAllObjects() {
  // A destroy hook may make objects of its own; go on until none are left.
  for (auto roots = AllRoots(); !roots.empty(); roots = AllRoots())
    for (SceneObject* root : roots) DestroyNow(*root);
}

double World::ClockSeconds() const { return options_.clock ? options_.clock() : WallClockSeconds(); }

void World::MakeCurrent() {
  g_current = this;
  SetCurrentRandom(&random_);
}

// Objects

Scene& World::SceneForNewObjects() {
  // A scene being built wins over the active one, so objects a SceneSource makes without a parent
  // land in the scene it is filling.
  if (buildingScene_) return *buildingScene_;
  if (!active_) CreateScene("Untitled");
  return *active_;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  const std::uint64_t id = nextObjectId_++;
  auto owned = std::make_unique<SceneObject>(*this, id, std::move(name));
  SceneObject& object = *owned;
  objects_.emplace(id, std::move(owned));
  // A destroyed parent counts as none: the new object becomes a root instead of joining a tree
  // that is about to be freed.
  if (parent && !parent->destroyed_) {
    object.scene_ = parent->scene_;
    object.node_.parent_ = &parent->node_;
    parent->node_.children_.push_back(&object.node_);
    parent->node_.childrenStale_ = false;
    object.activeInTree_ = parent->activeInTree_;
  } else {
    Scene& scene = SceneForNewObjects();
    object.scene_ = &scene;
    scene.roots_.push_back(&object);
  }
  return object;
}

void World::Destroy(SceneObject& object) {
  if (object.destroyed_ || object.destroyPending_) return;
  object.destroyPending_ = true;
  // The entry holds the lifetime as well as the pointer, so RunDestruction can drop it if the
  // object has gone by some other way first.
  pendingDestroy_.push_back({object.lifetime(), &object, nullptr, 0.0, false});
}

void World::Destroy(SceneObject& object, float seconds) {
  if (seconds <= 0.0f) {
    Destroy(object);
    return;
  }
  // The first request wins. Destroy(o, 5) at time 10 is due at 15, and a plain Destroy(o) at 12
  // returns here without bringing that forward; DestroyNow does not look at destroyPending_ and
  // still acts at once.
  if (object.destroyed_ || object.destroyPending_) return;
  object.destroyPending_ = true;
  pendingDestroy_.push_back({object.lifetime(), &object, nullptr, time_.time() + seconds, true});
}

void World::Destroy(Component& component) {
  if (!component.alive() || component.destroyPending_) return;
  component.destroyPending_ = true;
  pendingDestroy_.push_back({component.lifetime(), nullptr, &component, 0.0, false});
}

void World::CollectTree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (SceneNode* child : object.node_.children_) CollectTree(child->object(), out);
}

void World::DestroyNow(SceneObject& object) {
  if (object.destroyed_) return;
  std::vector<SceneObject*> tree;
  CollectTree(object, tree);
  // The whole tree is marked before the first hook runs, so a hook that calls DestroyNow on a
  // member returns at once, and ApplyEnableState won't activate a component in it.
  for (SceneObject* o : tree) o->destroyed_ = true;
  {
    CallbackScope scope(callbackDepth_);
    for (SceneObject* o : tree)
      for (const auto& c : o->components_)
        if (c->alive() && c->enableCalled_) {
          // Cleared before the call, so a nested ApplyEnableState doesn't send OnDeactivated a
          // second time.
          c->enableCalled_ = false;
          c->OnDeactivated();
        }
    for (SceneObject* o : tree)
      for (const auto& c : o->components_)
        if (c->alive() && c->created_) c->OnRemoved();
  }
  // Hooks may have re-parented the tree; detach whatever parent it has now.
  if (object.node_.parent_) {
    object.node_.DetachFromParent();
  } else if (object.scene_) {
    std::erase(object.scene_->roots_, &object);
  }
  for (SceneObject* o : tree) {
    for (const auto& c : o->components_)
      if (c->alive()) Retire(*c);
    o->EndLifetime();
    auto it = objects_.find(o->id_);
    if (it != objects_.end()) {
      // The object leaves objects_ now, so objectCount() drops at once, but its memory stays until
      // Bury because callers further up may still hold references.
      graveObjects_.push_back(std::move(it->second));
      objects_.erase(it);
    }
  }
  // Outside a frame and a callback this frees the tree before returning, so the caller's reference
  // is dangling afterwards.
  BuryIfIdle();
}

void World::DestroyNow(Component& component) {
  if (!component.alive()) return;
  {
    CallbackScope scope(callbackDepth_);
    if (component.enableCalled_) {
      component.enableCalled_ = false;
      component.OnDeactivated();
    }
    if (component.created_) component.OnRemoved();
  }
  // A hook may have destroyed this component or its object. The memory is still readable, as the
  // open CallbackScope held Bury back, but the teardown below must not run twice.
  if (!component.alive()) return;
  Retire(component);
  auto& list = component.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) {
    graveComponents_.push_back(std::move(*it));
    list.erase(it);
  }
  BuryIfIdle();
}

// The one teardown of a component whose destroy hooks have run: it gets no
// more routines, updates or messages, and its memory waits for Bury.
void World::Retire(Component& component) {
  routines_.StopAll(component);
  // The slot becomes a hole instead of being erased, because RunUpdates may be walking the list by
  // index. Components that were never listed carry the largest size_t and fail the bounds test.
  if (component.updateIndex_ < updateOrder_.size() && updateOrder_[component.updateIndex_] == &component) {
    updateOrder_[component.updateIndex_] = nullptr;
    ++updateHoles_;
  }
  component.messageHandlers_.clear();
  component.EndLifetime();
}

void World::Bury() {
  // Routines are gone before the components they belong to.
  routines_.DropEnded();
  graveComponents_.clear();
  graveObjects_.clear();
  // Scenes go last: buried objects still point at the scene they belonged to.
  unloadedScenes_.clear();
  CompactUpdateOrder();
}

// Frees what was destroyed unless a frame or a callback may still use it.
void World::BuryIfIdle() {
  // Inside a frame the dead wait for the Bury at the end of Step, whatever the callback depth.
  if (!inFrame_ && callbackDepth_ == 0) Bury();
}

void World::CompactUpdateOrder() {
  if (updateHoles_ == 0) return;
  std::erase(updateOrder_, nullptr);
  // Retire finds a slot through updateIndex_, so indices must follow the move: [A, null, C]
  // becomes [A, C] and C goes from 2 to 1.
  for (std::size_t i = 0; i < updateOrder_.size(); ++i) updateOrder_[i]->updateIndex_ = i;
  updateHoles_ = 0;
}

void World::Reparent(SceneObject& object, SceneObject* newParent) {
  if (object.node_.parent_) {
    object.node_.DetachFromParent();
  } else if (object.scene_) {
    std::erase(object.scene_->roots_, &object);
  }
  if (newParent) {
    object.node_.parent_ = &newParent->node_;
    newParent->node_.children_.push_back(&object.node_);
    newParent->node_.childrenStale_ = false;
    if (object.scene_ != newParent->scene_) SetSceneRecursive(object, newParent->scene_);
  } else {
    // A child moved out to the top stays in the scene it was in, not the active one; a scene is
    // chosen here just for an object that has none.
    if (!object.scene_) object.scene_ = &SceneForNewObjects();
    object.scene_->roots_.push_back(&object);
  }
  RefreshActive(object, newParent ? newParent->activeInTree_ : true);
}

int World::RootIndexOf(const SceneObject& object) const {
  if (!object.scene_) return 0;
  const auto& roots = object.scene_->roots_;
  return static_cast<int>(std::find(roots.begin(), roots.end(), &object) - roots.begin());
}

void World::SetRootIndex(SceneObject& object, int index) {
  if (!object.scene_) return;
  auto& roots = object.scene_->roots_;
  std::erase(roots, &object);
  // The index is clamped after the object is taken out. With roots [A, B, C], moving A to 5 leaves
  // [B, C], clamps to 2 and gives [B, C, A]; a negative index puts it first.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(roots.size())));
  roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(at), &object);
}

// Finding

std::vector<SceneObject*> World::AllRoots() const {
  // A copy, so root lists may change while a caller walks it, though it doesn't keep the objects
  // alive. It includes the roots of a scene still being built, which LoadNow has already listed.
  std::vector<SceneObject*> roots;
  for (const auto& scene : scenes_) roots.insert(roots.end(), scene->roots_.begin(), scene->roots_.end());
  roots.insert(roots.end(), persistent_->roots_.begin(), persistent_->roots_.end());
  return roots;
}

SceneObject* World::FindIn(SceneObject& object, std::string_view name) const {
  // An inactive or destroyed object hides its whole subtree from the search, not just itself.
  if (!object.activeInTree_ || object.destroyed_) return nullptr;
  if (object.name_ == name) return &object;
  for (SceneNode* child : object.node_.children_)
    if (SceneObject* found = FindIn(child->object(), name)) return found;
  return nullptr;
}

SceneObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') == std::string_view::npos) {
    for (SceneObject* root : AllRoots())
      if (SceneObject* found = FindIn(*root, nameOrPath)) return found;
    return nullptr;
  }
  // The leading slash limits the search to roots: "/Canvas" matches a root of that name, while
  // "Canvas" is looked for at every depth. "/Canvas/Panel/Title" splits into the root "Canvas" and
  // the rest "Panel/Title".
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  const auto slash = nameOrPath.find('/');
  const std::string_view rootName = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  for (SceneObject* root : AllRoots()) {
    if (root->name_ != rootName) continue;
    SceneObject* found = rest.empty() ? root : root->FindChild(rest);
    // Roots may share a name, so an inactive or missing match under one moves on to the next.
    if (found && found->activeInTree_ && !found->destroyed_) return found;
  }
  return nullptr;
}

void World::CollectFind(SceneObject& object, std::string_view tag, std::vector<SceneObject*>& out) const {
  if (!object.activeInTree_ || object.destroyed_) return;
  if (object.tag_ == tag) out.push_back(&object);
  for (SceneNode* child : object.node_.children_) CollectFind(child->object(), tag, out);
}

SceneObject* World::FindByTag(std::string_view tag) const {
  auto all = FindAllByTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::FindAllByTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* root : AllRoots()) CollectFind(*root, tag, out);
  return out;
}

// Lifecycle

void World::ComponentAdded(Component& component) {
  component.order_ = nextComponentOrder_++;
  // One whose OnUpdate would do nothing is not walked over every frame.
  if (component.ownUpdate_) {
    component.updateIndex_ = updateOrder_.size();
    updateOrder_.push_back(&component);
  } else {
    component.updateIndex_ = std::numeric_limits<std::size_t>::max();
  }
  if (batchDepth_ > 0) {
    // Without a batch, a component on an inactive object isn't woken here; RefreshActive does it
    // when the object is first shown.
    batchQueue_.emplace_back(component.lifetime(), &component);
  } else if (component.object_->activeInTree_) {
    Awaken(component);
  }
}

void World::EndBatch() {
  // The depth is already 0 while the queue drains, so a component that one of these OnCreate hooks
  // adds outside a new batch is woken immediately.
  if (--batchDepth_ > 0) return;
  while (!batchQueue_.empty()) {
    std::vector<QueuedComponent> queue;
    queue.swap(batchQueue_);
    for (auto& [life, c] : queue)
      if (!life.expired() && c->object_->activeInTree_) Awaken(*c);
  }
  BuryIfIdle();
}

void World::Awaken(Component& component) {
  if (component.created_ || !component.alive()) return;
  // Set before the hook, so an activation change made inside OnCreate can't lead to a second
  // OnCreate.
  component.created_ = true;
  {
    CallbackScope scope(callbackDepth_);
    component.OnCreate();
  }
  ApplyEnableState(component);
}

void World::ApplyEnableState(Component& component) {
  if (!component.alive() || !component.created_) return;
  // Comparing the wanted state with enableCalled_ makes the two hooks alternate; a call that
  // changes nothing runs neither.
  const bool want = component.enabled_ && component.object_->activeInTree_ && !component.object_->destroyed_;
  CallbackScope scope(callbackDepth_);
  if (want && !component.enableCalled_) {
    component.enableCalled_ = true;
    component.OnActivated();
    // OnActivated may have destroyed the component. The two flags keep OnStart to one run and one
    // queue entry, however often the component is switched.
    if (component.alive() && !component.started_ && !component.startQueued_) {
      component.startQueued_ = true;
      startQueue_.emplace_back(component.lifetime(), &component);
    }
  } else if (!want && component.enableCalled_) {
    component.enableCalled_ = false;
    component.OnDeactivated();
  }
}

void World::ComponentEnabledChanged(Component& component) { ApplyEnableState(component); }

void World::ActiveChanged(SceneObject& object) {
  SceneObject* parent = object.parent();
  RefreshActive(object, parent ? parent->activeInTree_ : true);
}

void World::RefreshActive(SceneObject& object, bool parentActive) {
  const bool now = parentActive && object.active_;
  // Descendants depend on this value and their own flags, so an unchanged value ends the walk.
  // Switching on a child of a hidden parent gives false && true, still false, and no hook runs.
  if (now == object.activeInTree_) return;
  object.activeInTree_ = now;
  // Snapshot: hooks may add or destroy components.
  std::vector<std::pair<std::weak_ptr<LifetimeToken>, Component*>> comps;
  for (const auto& c : object.components_) comps.emplace_back(c->lifetime(), c.get());
  for (auto& [life, c] : comps) {
    if (life.expired()) continue;
    // With a batch open, OnCreate is held back so that it doesn't run on a half-built tree.
    if (now && !c->created_ && batchDepth_ == 0) {
      Awaken(*c);
    } else {
      ApplyEnableState(*c);
      // Hiding an object ends its components' routines.
      if (!now && !life.expired()) StopAllRoutines(*c);
    }
  }
  // A copy, since hooks may re-parent or destroy children; a destroyed one can still be in it,
  // hence the check.
  const auto children = object.node_.children_;
  for (SceneNode* child : children)
    if (!child->object().destroyed_) RefreshActive(child->object(), now);
}

// Routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  return routines_.Start(owner, std::move(routine));
}

void World::StopRoutine(const RoutineHandle& handle) { routines_.Stop(handle); }

void World::StopAllRoutines(Component& owner) { routines_.StopAll(owner); }

// Frames

Subscription World::AddStageHook(FrameStage stage, std::function<void()> hook) {
  auto entry = std::make_shared<Hook>();
  entry->stage = stage;
  entry->fn = std::move(hook);
  // The world owns the entry and the handle only watches it, so a handle may outlive the world.
  hooks_.push_back(entry);
  return Subscription(std::weak_ptr<SubscriptionState>(entry));
}

void World::RunHooks(FrameStage stage) {
  // A snapshot: hooks may add or remove hooks; a removed one is not run.
  const auto snapshot = hooks_;
  for (const auto& hook : snapshot)
    if (hook->stage == stage && !hook->removed) hook->fn();
  std::erase_if(hooks_, [](const auto& h) { return h->removed; });
}

void World::RunStarts() {
  std::vector<QueuedComponent> queue;
  // Components activated by an OnStart go into the emptied queue and wait for the next Start
  // stage.
  queue.swap(startQueue_);
  for (auto& [life, c] : queue) {
    if (life.expired() || c->started_) continue;
    c->startQueued_ = false;
    // One switched off again before its start leaves the queue; enabling it
    // queues it once more.
    if (c->enableCalled_) {
      c->started_ = true;
      c->OnStart();
    }
  }
}

void World::RunUpdates() {
  // The count is taken once: components added by an OnUpdate are appended past it and get their
  // first update in a later frame at the earliest.
  const std::size_t count = updateOrder_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updateOrder_[i];
    if (c && c->started_ && c->enableCalled_ && c->alive()) c->OnUpdate();
  }
}

void World::RunDestruction() {
  // Destruction may schedule more; those made now without delay go too.
  for (std::size_t i = 0; i < pendingDestroy_.size();) {
    // Copied because DestroyNow's hooks may append to the list and move its storage. The entry is
    // erased before the hooks run, and i stays put as the next one slides into its place.
    PendingDestroy entry = pendingDestroy_[i];
    if (entry.life.expired()) {
      pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The epsilon lets a clock that rounding left a hair below dueTime count as due, instead of
    // costing another frame.
    if (entry.delayed && time_.time() + kTimeEpsilon < entry.dueTime) {
      ++i;
      continue;
    }
    pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
    if (entry.object) DestroyNow(*entry.object);
    if (entry.component) DestroyNow(*entry.component);
  }
}

void World::RunStage(FrameStage stage) {
  stage_ = stage;
  switch (stage) {
    case FrameStage::Start: RunStarts(); break;
    case FrameStage::Update: RunUpdates(); break;
    case FrameStage::Routines:
    case FrameStage::EndOfFrame:
      routines_.ResumeDue(time_.frameCount(), time_.time(), time_.realTime(), stage == FrameStage::EndOfFrame);
      break;
    case FrameStage::Destruction: RunDestruction(); break;
    case FrameStage::SceneOperations: AdvanceSceneOperations(); break;
    // The world has no work of its own in these stages; they exist for the hooks run below.
    case FrameStage::Input:
    case FrameStage::Physics:
    case FrameStage::Draw: break;
  }
  RunHooks(stage);
}

void World::Step() {
  if (options_.headless) {
    Step(options_.fixedStep);
    return;
  }
  const double now = ClockSeconds();
  // After a stall of 2.5 s with maxStep 0.1 the frame is 0.1 s long. The other 2.4 s are dropped,
  // not caught up, because Step(double) moves lastRealClock_ to now.
  const double delta = std::min(now - lastRealClock_, options_.maxStep);
  Step(delta);
}

void World::Step(double unscaledDelta) {
  MakeCurrent();
  const double now = ClockSeconds();
  // Headless real time is the sum of the steps, so it doesn't depend on the machine's speed;
  // windowed real time is measured from the start and isn't cut by maxStep.
  const double realtime = options_.headless ? time_.realTime() + std::max(0.0, unscaledDelta) : now - realClockStart_;
  lastRealClock_ = now;
  time_.BeginFrame(unscaledDelta, realtime);
  inFrame_ = true;
  for (FrameStage stage : kFrameOrder) RunStage(stage);
  inFrame_ = false;
  Bury();
}

void World::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void World::StepSeconds(double seconds) {
  // Whole frames are run, so the end may be overshot: 0.04 s at 1/60 takes three frames, 0.05 s.
  // Steps must advance unscaled time or the loop doesn't end.
  const double end = time_.unscaledTime() + seconds;
  while (time_.unscaledTime() + kTimeEpsilon < end) Step();
}

}  // namespace engine
