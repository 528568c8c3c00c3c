/*
 * Builds the objects a run of the game needs, registers the shared ones as services of the world,
 * and takes them down again. Start works from the platform pieces through audio and physics to
 * pointer input, then joins input and UI with a bridge. The world keeps plain pointers to the
 * services while this class owns nearly all of them, so the destructor clears the registrations
 * before the members go. The world must outlive this object, because the destructor still calls
 * into it.
 */
#include "app/game_services.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/audio/sdl/open_audio_backend.h"
#include "engine/core/app_signals.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input_system.h"
#include "engine/input/pointer_recorder.h"
#include "engine/input/pointer_script_file.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/display.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/sdl/sdl_url_opener.h"
#include "engine/platform/sdl/window.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/pointer_input_bridge.h"
#include "engine/ui/pointer_router.h"
#include "game/bot/Autoplayer.h"
#include "game/gestures/GestureLog.h"

namespace slicefield {

// May run ahead of Start, which then keeps this audio system instead of making another. It records
// the world itself, so the destructor can clean up even if Start is never reached.
void GameServices::StartAudio(engine::World& world, bool device) {
  world_ = &world;
  audio_ = device ? std::make_unique<engine::AudioSystem>(world, engine::OpenAudioBackend())
                  : std::make_unique<engine::AudioSystem>(world, std::make_unique<engine::NullAudioBackend>());
}

// On failure it returns at once and leaves what was built so far in place; the destructor copes
// with any such partial state. The store is only borrowed, so the caller must keep it alive as
// long as the world may use it.
bool GameServices::Start(const AppOptions& options, engine::World& world, engine::Window* window,
                         engine::KeyValueStore& store) {
  world_ = &world;
  world.SetService<engine::KeyValueStore>(&store);

  display_ = window ? window->MakeDisplay() : std::make_unique<engine::Display>();
  // The flags go in before the display is registered, so whoever looks the service up finds them
  // already applied.
  display_->ApplyFlags({options.editor, options.mobile});
  world.SetService<engine::Display>(display_.get());

  // Escape and focus changes come from the window; headless runs have none.
  signals_ = std::make_unique<engine::AppSignals>();
  world.SetService<engine::AppSignals>(signals_.get());
  if (window) window->signals(signals_.get());

  // Headless runs record the links they would open.
  urls_ =
      window ? std::make_unique<engine::UrlOpener>(engine::SdlUrlLauncher()) : std::make_unique<engine::UrlOpener>();
  world.SetService<engine::UrlOpener>(urls_.get());
  world.SetService<engine::QuitRequest>(&quit_);

  if (!audio_) StartAudio(world, window != nullptr);
  physics_ = std::make_unique<engine::PhysicsWorld>(world);

  input_ = std::make_unique<engine::PointerInputSystem>(world);
  // One pointer source at most is added, in this order: the script file, the bot, the window. A
  // headless run with neither script nor bot gets no source at all.
  if (!options.inputFile.empty()) {
    engine::PointerScript script = engine::ReadPointerScriptFile(options.inputFile);
    if (!script.ok()) {
      engine::Log::Error(script.error);
      return false;
    }
    scriptedPointer_ = std::make_unique<engine::ScriptedPointerSource>(std::move(script.events));
    input_->AddSource(*scriptedPointer_);
  } else if (options.autoplay) {
    // The bot has the pointer to itself: the mouse would only get in its way.
    Bot::AutoplaySettings settings;
    // A skill name that cannot be parsed falls back to careful. ParseArguments already refuses
    // such names, so this matters for options filled in by other code.
    settings.skill = Bot::ParseSkill(options.autoplaySkill).value_or(Bot::Skill::Careful);
    settings.seed = options.seed;
    settings.level = options.level;
    autoplayer_ = std::make_unique<Bot::Autoplayer>(world, settings);
    input_->AddSource(*autoplayer_);
  } else if (window) {
    windowPointer_ = &window->pointer();
    input_->AddSource(*windowPointer_);
  }
  if (!options.recordInputFile.empty()) {
    recorder_ = std::make_unique<engine::PointerRecorder>(options.recordInputFile);
    if (!recorder_->isOpen()) return false;
    input_->SetRecorder(recorder_.get());
  }

  // The service is registered only when a log file was asked for.
  if (!options.gestureLogFile.empty()) {
    std::string error;
    gestureLog_ = Game::GestureLog::Open(options.gestureLogFile, error);
    if (!gestureLog_) {
      engine::Log::Error(error);
      return false;
    }
    world.SetService<Game::GestureLog>(gestureLog_.get());
  }

  ui_ = std::make_unique<engine::PointerRouter>(world);
  // Comes last because it is given references to both the input system and the router, which must
  // exist by now and must outlive it.
  bridge_ = std::make_unique<engine::PointerInputBridge>(*input_, *ui_);
  return true;
}

// Without a script this is false, so a caller waiting for the input to end does not stop a run
// driven by the bot or the mouse.
bool GameServices::inputFinished() const { return scriptedPointer_ && scriptedPointer_->finished(); }

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// creating or destroying those members needs the full types.
GameServices::GameServices() = default;

GameServices::~GameServices() {
  // Every object goes while the services its components use are still here.
  if (world_) world_->DestroyAllObjects();
  // Users go before what they use: the bridge before the router and input it refers to, and the
  // input system before the script and bot it reads from.
  bridge_.reset();
  ui_.reset();
  // The input system holds a plain pointer to the recorder, so it is detached before the recorder
  // is destroyed.
  if (input_) input_->SetRecorder(nullptr);
  recorder_.reset();
  input_.reset();
  windowPointer_ = nullptr;
  scriptedPointer_.reset();
  autoplayer_.reset();
  physics_.reset();
  audio_.reset();
  gestureLog_.reset();
  // The display, signals, links and quit request are members still alive at this point; they are
  // destroyed after this body ends, so the world must let go of their addresses now.
  if (world_) {
    world_->SetService<engine::QuitRequest>(nullptr);
    world_->SetService<Game::GestureLog>(nullptr);
    world_->SetService<engine::UrlOpener>(nullptr);
    world_->SetService<engine::AppSignals>(nullptr);
    world_->SetService<engine::Display>(nullptr);
    world_->SetService<engine::KeyValueStore>(nullptr);
  }
}

}  // namespace slicefield
