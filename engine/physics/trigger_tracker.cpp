/*
 * Finds overlapping pairs with a trigger among them and reports those absent from the previous
 * step. Step gathers all enters first, sorts them by creation order and only then calls the
 * components' handlers, which may switch off or destroy colliders still waiting in the list.
 */
#include "engine/physics/trigger_tracker.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider_registry.h"

namespace engine {

namespace {

struct Enter {
  Ref<Collider> first;
  Ref<Collider> second;
  ColliderOrder firstOrder;
  ColliderOrder secondOrder;
};

bool StillTogether(const Enter& enter) {
  const Collider* a = enter.first.get();
  const Collider* b = enter.second.get();
  return a && b && a->running() && b->running();
}

// Every enabled component of `receiver`'s object hears of `other`, for as long
// as the two colliders both stay in play.
void Tell(const Enter& enter, const Ref<Collider>& receiver, const Ref<Collider>& other) {
  if (!StillTogether(enter)) return;
  std::vector<Ref<Component>> listeners;
  // Copied as Refs because a handler may change the component list or destroy a listener during
  // the walk.
  for (const auto& component : receiver->object().components()) listeners.emplace_back(component.get());
  for (const Ref<Component>& listener : listeners) {
    if (!StillTogether(enter)) return;
    if (Component* c = listener.get(); c && c->running()) c->OnOverlapBegin(*other);
  }
}

}  // namespace

void TriggerTracker::Step(ColliderRegistry& registry) {
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<Enter> enters;
  for (ColliderEntry* trigger : registry.placedTriggers()) {
    Collider* t = trigger->live();
    if (!t) continue;
    const SceneObject* own = &t->object();
    auto elsewhere = [own](const ColliderEntry& e) { return &e.collider->object() != own; };
    for (ColliderEntry* other : registry.Overlaps(*trigger->body, elsewhere)) {
      // Two overlapping triggers meet twice, once from each side; serials 7 and 3 give the key (3,
      // 7) both times, so the second insert fails and the pair is skipped.
      const std::pair<std::uint64_t, std::uint64_t> key = std::minmax(trigger->serial, other->serial);
      if (!now.insert(key).second || overlapping_.count(key)) continue;
      Collider* o = other->live();
      Enter enter{Ref<Collider>(t), Ref<Collider>(o), OrderOf(*t), OrderOf(*o)};
      if (enter.secondOrder < enter.firstOrder) {
        std::swap(enter.first, enter.second);
        std::swap(enter.firstOrder, enter.secondOrder);
      }
      enters.push_back(std::move(enter));
    }
  }
  // Replaced before any handler runs; pairs that parted drop out and count as new when they meet
  // again.
  overlapping_ = std::move(now);
  std::sort(enters.begin(), enters.end(), [](const Enter& x, const Enter& y) {
    return std::tie(x.firstOrder, x.secondOrder) < std::tie(y.firstOrder, y.secondOrder);
  });
  for (const Enter& enter : enters) {
    Tell(enter, enter.first, enter.second);
    Tell(enter, enter.second, enter.first);
  }
}

}  // namespace engine
