/*
 * Ties a collider registry and a trigger tracker to one World: collider changes are forwarded to
 * the registry, and a Physics stage hook syncs it, maintains it and then looks for trigger enters.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/collider.h"
#include "engine/physics/collider_registry.h"
#include "engine/physics/trigger_tracker.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world)
    : world_(&world), registry_(std::make_unique<ColliderRegistry>()), triggers_(std::make_unique<TriggerTracker>()) {
  world.SetService<PhysicsWorld>(this);
  hook_ = world.AddStageHook(FrameStage::Physics, [this] { RunPhysicsStage(); });
  // Colliders switched on before this world existed.
  for (Collider* collider : world.FindAll<Collider>(true))
    if (collider->running()) Add(*collider);
}

PhysicsWorld::~PhysicsWorld() {
  // Clears the service only while it is still this one, so a physics world registered later stays
  // in place.
  if (world_->Service<PhysicsWorld>() == this) world_->SetService<PhysicsWorld>(nullptr);
}

void PhysicsWorld::Add(Collider& collider) { registry_->Add(collider); }
void PhysicsWorld::Remove(Collider& collider) { registry_->Remove(collider); }
void PhysicsWorld::Changed(Collider& collider) { registry_->Changed(collider); }

bool PhysicsWorld::HitsTriggers(TriggerHits triggers) const {
  switch (triggers) {
    case TriggerHits::Skip: return false;
    case TriggerHits::Include: return true;
    case TriggerHits::AsWorldSays: break;
  }
  return queriesHitTriggers_;
}

void PhysicsWorld::RunPhysicsStage() {
  // Step expects entries already synced with their nodes, so Sync must run first.
  registry_->Sync();
  registry_->Maintain();
  triggers_->Step(*registry_);
}

}  // namespace engine
