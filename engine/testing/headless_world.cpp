/*
 * Sets up a world with one scene for tests and builds its services lazily. The accessors call one
 * another to make what they depend on: ui() needs input(), which also makes the scripted pointer,
 * and audioHistory() goes through audio(). The destructor takes the services apart by hand,
 * because the bridge, router, input system and pointer source refer to one another.
 */
#include "engine/testing/headless_world.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/input/pointer_input_system.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/sdl/sdl_font_face.h"
#include "engine/testing/shipped_font.h"
#include "engine/ui/font.h"
#include "engine/ui/pointer_input_bridge.h"
#include "engine/ui/pointer_router.h"

namespace engine::testing {

HeadlessWorld::HeadlessWorld(std::uint64_t seed, double fixedStep) {
  WorldOptions options;
  options.seed = seed;
  options.headless = true;
  options.fixedStep = fixedStep;
  world_ = std::make_unique<World>(options);
  world_->SetSceneSource(&scenes_);
  scene_ = &world_->CreateScene("Test");
  // Labels in tests draw with the shipped font, through the game's rasteriser,
  // unless a test chose another.
  UseSdlFonts();
  // The default path is static, not part of this world, so a path already chosen is left alone and
  // the destructor doesn't undo this one.
  if (Font::DefaultPath().empty()) Font::SetDefaultPath(ShippedFontPath());
}

HeadlessWorld::~HeadlessWorld() {
  // Objects first, while the services they talk to still exist.
  world_->DestroyAllObjects();
  // Users go before what they were built on: the bridge before the router and input system, the
  // input system before its pointer source, and the world last.
  bridge_.reset();
  ui_.reset();
  input_.reset();
  pointer_.reset();
  audio_.reset();
  physics_.reset();
  world_.reset();
}

PhysicsWorld& HeadlessWorld::physics() {
  if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*world_);
  return *physics_;
}

AudioSystem& HeadlessWorld::audio() {
  if (!audio_) audio_ = std::make_unique<AudioSystem>(*world_, std::make_unique<NullAudioBackend>());
  return *audio_;
}

// The cast to the null backend holds because audio() creates the system with that type.
NullAudioBackend& HeadlessWorld::audioHistory() { return *audio().backendAs<NullAudioBackend>(); }

PointerInputSystem& HeadlessWorld::input() {
  if (!input_) {
    input_ = std::make_unique<PointerInputSystem>(*world_);
    // The timeline starts empty; tests fill it through pointer().
    pointer_ = std::make_unique<ScriptedPointerSource>(std::vector<TimedPointerEvent>{});
    input_->AddSource(*pointer_);
  }
  return *input_;
}

ScriptedPointerSource& HeadlessWorld::pointer() {
  // Called for its side effect: pointer_ is null until the input system is made.
  input();
  return *pointer_;
}

PointerRouter& HeadlessWorld::ui() {
  if (!ui_) {
    ui_ = std::make_unique<PointerRouter>(*world_);
    bridge_ = std::make_unique<PointerInputBridge>(input(), *ui_);
  }
  return *ui_;
}

}  // namespace engine::testing
