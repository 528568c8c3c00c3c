#include "app/runner.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/game_content.h"
#include "app/game_services.h"
#include "app/run_length.h"
#include "engine/core/log.h"
#include "engine/core/log_sinks.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/process_end.h"
#include "engine/platform/quiet_stderr.h"
#include "engine/platform/save_dir.h"
#include "engine/platform/save_dir_lock.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/platform/unsaved_key_value_store.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/texture.h"
#include "game/bot/Autoplayer.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/StartGame.h"
#include "game/level/LevelComposition.h"

namespace slicefield {

namespace {

// The scene the program opens first; it has no other name in the game's code.
constexpr const char* kBootScene = "Boot";
// Frames per second of game time in a headless run.
constexpr double kHeadlessFrameRate = 60.0;

void InstallLog(const AppOptions& options) {
  engine::Log::ClearSinks();
  if (options.logJson) {
    engine::Log::AddSink(std::make_shared<engine::JsonLinesSink>(std::cerr));
  } else {
    engine::Log::AddSink(std::make_shared<engine::StderrSink>());
  }
}

// A headless run that reads strokes into the gesture log with no other stop
// ends this long (unscaled) after its last event, so the last slice's capture
// and hit have played out.
constexpr double kGestureLogSettleSeconds = 1.0;

bool StopConditionMet(const AppOptions& options, const engine::World& world, std::optional<std::uint64_t> stopFrame,
                      const GameServices& services, std::optional<double>& inputDoneAt) {
  if (services.autoplayer() && services.autoplayer()->finished()) return true;
  if (options.headless && !options.gestureLogFile.empty() && !stopFrame && !options.seconds &&
      services.inputFinished()) {
    if (!inputDoneAt) inputDoneAt = world.time().unscaledTime();
    if (world.time().unscaledTime() >= *inputDoneAt + kGestureLogSettleSeconds) return true;
  }
  if (stopFrame && world.time().frameCount() >= *stopFrame) return true;
  // A window's frames follow the wall clock, so its seconds are counted as time.
  if (options.seconds && !options.headless && world.time().unscaledTime() + 1e-9 >= *options.seconds) return true;
  return false;
}

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int RunGame(const AppOptions& options, std::ostream& err, RunOutcome* outcome) {
  if (options.installLog) InstallLog(options);

  const std::filesystem::path saveDir =
      options.saveDir.empty() ? engine::DefaultSaveDir() : std::filesystem::path(options.saveDir);
  // Declared in this order so the world's objects go first, then the
  // services, then the world, the content they point into, the store and
  // last the window; each is made further down, in the order it is needed.
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::SaveDirLock> saveLock;
  std::unique_ptr<engine::SqliteKeyValueStore> fileStore;
  engine::UnsavedKeyValueStore unsavedStore(saveDir.string());
  GameContent content;
  engine::WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.headless = options.headless;
  worldOptions.fixedStep = 1.0 / kHeadlessFrameRate;
  engine::World world(worldOptions);
  GameServices services;

  // The content is read and checked (every sound and font decoded, every
  // picture's header read)
  // on a thread of its own while the window opens and the renderer builds
  // its shaders. Its messages are held and written out once it is done,
  // where they came when it was read after the renderer; they are dropped if
  // the program stops before that. Sounds are decoded for the audio device,
  // so that opens first, its own messages held for where they came when it
  // opened with the other services: a machine without a display is told
  // only that (and the drivers' own complaints on the way, such as ALSA's
  // without a sound card, are not shown).
  std::vector<engine::LogRecord> audioMessages;
  {
    engine::LogHold hold;
    engine::QuietStderr quiet;
    services.StartAudio(world, !options.headless);
    audioMessages = hold.Take();
  }
  const std::filesystem::path contentDir = ResolveContentDir(options.contentDir);
  struct ContentRead {
    bool ok = false;
    std::vector<engine::LogRecord> messages;
  };
  // Declared after everything it reads: leaving early waits for it here.
  std::future<ContentRead> reading = std::async(std::launch::async, [&content, &contentDir, &services] {
    engine::LogHold hold;
    ContentRead read;
    read.ok = content.Read(contentDir, services.audio());
    read.messages = hold.Take();
    return read;
  });

  // The save folder is locked and its store opened on a thread of their own
  // while the window opens and the renderer builds its shaders: opening waits
  // on the disk's syncs (a new save's several), the window on the driver.
  // Their messages are held and written where they came when both were done
  // first; a folder in use by another copy stops the run before anything
  // else is said.
  struct StoreOpening {
    bool inUse = false;
    std::vector<engine::LogRecord> messages;
  };
  std::future<StoreOpening> opening = std::async(std::launch::async, [&saveDir, &saveLock, &fileStore] {
    engine::LogHold hold;
    StoreOpening opened;
    // Before the store is opened: a second copy must not even set a damaged file aside.
    std::string lockReason;
    switch (engine::SaveDirLock::Acquire(saveDir, saveLock, lockReason)) {
      case engine::SaveDirLock::Outcome::Locked: break;
      case engine::SaveDirLock::Outcome::InUse: opened.inUse = true; return opened;
      case engine::SaveDirLock::Outcome::Failed:
        // A folder that cannot hold a lock file cannot take a save either; the
        // store's failed saves say so when it matters.
        engine::Log::Warning(fmt::format("The save folder {} cannot be locked against a second copy: {}",
                                         saveDir.string(), lockReason));
        break;
    }
    // A folder that takes no store at all still lets the player play; every
    // save then fails, which the notice on screen and the exit status report.
    fileStore = engine::SqliteKeyValueStore::Open(engine::SaveFilePath(saveDir));
    if (!fileStore)
      engine::Log::Error(fmt::format(
          "The saved progress in {} cannot be opened; this run's progress will not be kept", saveDir.string()));
    opened.messages = hold.Take();
    return opened;
  });

  if (!options.headless) {
    std::string reason;
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth.value_or(windowOptions.width);
    windowOptions.height = options.windowHeight.value_or(windowOptions.height);
    windowOptions.minWidth = kMinWindowWidth;
    windowOptions.minHeight = kMinWindowHeight;
    window = engine::Window::Open(windowOptions, reason);
    if (!window) {
      err << "slicefield: no display to open a window on (" << reason << "); run with --headless\n";
      return 1;
    }
  }

  // Drawing goes before the services and the world's objects (it is declared
  // after them) and is unset from the world when it goes. Why it could not be
  // made is told once the services have started, where it came before.
  std::unique_ptr<engine::gl::GlRenderer> renderer;
  std::string rendererReason;
  if (window) renderer = engine::gl::GlRenderer::Create(world, rendererReason);

  const StoreOpening opened = opening.get();
  if (opened.inUse) {
    err << "slicefield: the save folder " << saveDir.string() << " is in use by another copy of the game\n";
    return 1;
  }
  engine::LogHold::Replay(opened.messages);
  engine::KeyValueStore& store = fileStore ? static_cast<engine::KeyValueStore&>(*fileStore) : unsavedStore;
  const auto pendingChanges = [&] {
    return fileStore ? fileStore->hasPendingChanges() : unsavedStore.hasPendingChanges();
  };

  // Where the audio device's messages came when it opened with the other services.
  engine::LogHold::Replay(audioMessages);
  if (!services.Start(options, world, window.get(), store)) return 1;

  if (window && !renderer) {
    err << "slicefield: cannot draw in the window (" << rendererReason << ")\n";
    return 1;
  }
  // Only a screenshot reads a frame back; without one, menus and loading
  // screens go straight into the window.
  if (renderer) renderer->readableFrames(!options.screenshotFile.empty());

  const ContentRead read = reading.get();
  engine::LogHold::Replay(read.messages);
  if (!read.ok) {
    err << "slicefield: the content in " << contentDir.string() << " was refused (see the log above)\n";
    return 1;
  }
  content.Attach(world);

  if (options.level) {
    const std::optional<int> levels = content.levelCount();
    if (levels && *options.level >= *levels) {
      err << "slicefield: --level " << *options.level << " is beyond the level set, "
          << (*levels == 0 ? std::string("which holds no level") : fmt::format("whose levels are 0 to {}", *levels - 1))
          << "\n";
      return kUsageError;
    }
  }

  if (window)
    if (const auto* icon = content.database().Find<engine::Texture>(kWindowIcon)) window->SetIcon(*icon);

  StartGame::bootLevel = options.level;
  const std::string firstScene = options.scene.empty() ? kBootScene : options.scene;
  if (!world.BeginLoadScene(firstScene)) return 1;

  engine::FrameLimiter limiter;
  bool running = true;
  const std::optional<std::uint64_t> stopFrame = StopFrame(options, kHeadlessFrameRate);
  std::optional<double> inputDoneAt;
  while (running && !services.quit().requested() &&
         !StopConditionMet(options, world, stopFrame, services, inputDoneAt)) {
    const double frameStart = WallSeconds();
    if (window)
      running = window->PumpEvents();
    world.Step();
    if (window) {
      window->Present();
      limiter.SceneOperationPending(world.sceneOperationPending());
      const double sleep = limiter.SleepAfterFrame(services.display().targetFrameRate(), frameStart, WallSeconds());
      if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
  }
  if (renderer && !options.screenshotFile.empty()) {
    std::string reason;
    if (!engine::gl::Screenshot::Save(*renderer, options.screenshotFile, &reason)) {
      err << "slicefield: the screenshot could not be written (" << reason << ")\n";
      return 1;
    }
  }
  if (outcome) {
    outcome->levelCount = content.levelCount();
    if (const auto* autoplayer = services.autoplayer(); autoplayer && autoplayer->tally().levelsPlayed > 0)
      outcome->botScore = autoplayer->tally().lastScore;
    if (const auto* stats = Global::PlayerStatsManager::instance.get(); stats && stats->currentLevelToPlay) {
      const LevelComposition& level = *stats->currentLevelToPlay;
      outcome->levelSeconds = level.TimeBeforeEnd;
      outcome->thresholds[0] = level.scoreForStar1;
      outcome->thresholds[1] = level.scoreForStar2;
      outcome->thresholds[2] = level.scoreForStar3;
    }
  }
  if (pendingChanges()) store.Flush();
  // The last frame is on screen before the run says it stopped.
  if (renderer) renderer->FinishFrames();
  engine::Log::Info(fmt::format("Stopped after {} frames", world.time().frameCount()));
  int status = 0;
  if (const int failed = store.failedFlushCount(); failed > 0) {
    err << "slicefield: " << failed << (failed == 1 ? " save" : " saves") << " of the progress in "
        << saveDir.string() << " failed (see the log above)"
        << (pendingChanges() ? "; the last changes are lost\n" : "; a later save caught up\n");
    status = 1;
  } else if (services.autoplayer() && services.autoplayer()->failed()) {
    // A bot that gave up has said why; the run did not do what was asked.
    status = 1;
  }
  if (options.endProcessWhenStopped) {
    // Nothing else of the run has to reach a disk: the last flush is checked
    // above, closing the store folds its log into the file, and the log, the
    // recorded input and the gesture log are written line by line.
    fileStore.reset();
    engine::EndProcessNow(status);
  }
  return status;
}

}  // namespace slicefield
