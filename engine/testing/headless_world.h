#pragma once
// A headless world for tests: fixed step, a seed, frame and time stepping,
// the log captured, and a loaded scene to put objects in.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log_sinks.h"
#include "engine/core/world.h"

namespace engine {
class AudioSystem;
class PointerRouter;
class PointerInputBridge;
class NullAudioBackend;
class PhysicsWorld;
class PointerInputSystem;
class ScriptedPointerSource;
}  // namespace engine

namespace engine::testing {

// Scenes made by functions, for tests that load and unload by name.
class FunctionSceneSource : public SceneSource {
public:
  using Builder = std::function<bool(World&, Scene&)>;
  void Add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
  bool HasScene(std::string_view name) const override { return builders_.count(std::string(name)) > 0; }
  bool BuildScene(Scene& scene) override {
    auto it = builders_.find(scene.name());
    return it != builders_.end() && it->second(scene.world(), scene);
  }

private:
  std::map<std::string, Builder, std::less<>> builders_;
};

class HeadlessWorld {
public:
  explicit HeadlessWorld(std::uint64_t seed = 1, double fixedStep = 1.0 / 60.0);
  ~HeadlessWorld();

  // Services a test asks for; each is made once, on first use, and goes
  // before the world does.
  PhysicsWorld& physics();
  AudioSystem& audio();
  NullAudioBackend& audioHistory();
  PointerInputSystem& input();
  // A pointer timeline feeding the input system (made with it).
  ScriptedPointerSource& pointer();
  // The UI pointer router, fed by the same pointer as the input system.
  PointerRouter& ui();

  World& world() { return *world_; }
  Scene& scene() { return *scene_; }
  LogCapture& log() { return log_; }
  FunctionSceneSource& scenes() { return scenes_; }

  SceneObject& Create(std::string name = "Object", SceneObject* parent = nullptr) {
    return world_->CreateObject(std::move(name), parent);
  }
  void StepFrames(int frames) { world_->StepFrames(frames); }
  void StepSeconds(double seconds) { world_->StepSeconds(seconds); }
  std::uint64_t frame() const { return world_->time().frameCount(); }

private:
  LogCapture log_;
  FunctionSceneSource scenes_;
  std::unique_ptr<World> world_;
  Scene* scene_ = nullptr;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<ScriptedPointerSource> pointer_;
  std::unique_ptr<PointerInputSystem> input_;
  std::unique_ptr<PointerRouter> ui_;
  std::unique_ptr<PointerInputBridge> bridge_;
};

}  // namespace engine::testing
