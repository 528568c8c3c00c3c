#include "engine/testing/headless_world.h"

namespace engine::testing {

HeadlessWorld::HeadlessWorld(std::uint64_t seed, double fixedStep) {
  WorldOptions options;
  options.seed = seed;
  options.headless = true;
  options.fixedStep = fixedStep;
  world_ = std::make_unique<World>(options);
  world_->SetSceneSource(&scenes_);
  scene_ = &world_->CreateScene("Test");
}

}  // namespace engine::testing
