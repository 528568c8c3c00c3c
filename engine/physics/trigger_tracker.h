#pragma once
// Inside the physics layer only: finds the overlapping pairs that involve a
// trigger and reports each pair once, when it begins (see physics_world.h).

#include <cstdint>
#include <set>
#include <utility>

namespace engine {

class ColliderRegistry;

class TriggerTracker {
public:
  // Expects the registry to have just been synced with the nodes (Sync).
  void Step(ColliderRegistry& registry);

private:
  // Entry serials of the pairs overlapping at the last step, lower first.
  std::set<std::pair<std::uint64_t, std::uint64_t>> overlapping_;
};

}  // namespace engine
