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
#include "app/save_store_opening.h"
#include "engine/core/log.h"
#include "engine/core/log_sinks.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/process_end.h"
#include "engine/platform/quiet_stderr.h"
#include "engine/platform/save_dir.h"
#include "engine/platform/save_dir_lock.h"
#include "engine/platform/sdl/sdl_threads.h"
#include "engine/platform/sdl/window.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/platform/unsaved_key_value_store.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/screenshot.h"
#include "engine/render/texture.h"
#include "game/bot/Autoplayer.h"
#include "game/level/LevelComposition.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/StartGame.h"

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

// One run of the game, start to end, as named steps. The members are
// declared in the order that makes their destruction the teardown: the
// threads still reading or opening are waited for first, then drawing goes
// (it is unset from the world), then the services, the world with its
// objects, the content they point into, the stores, the lock and last the
// window. Each member is made by the step that first needs it.
class Run {
public:
  Run(const AppOptions& options, std::ostream& err)
      : options_(options),
        err_(err),
        saveDir_(options.saveDir.empty() ? engine::DefaultSaveDir() : std::filesystem::path(options.saveDir)),
        contentDir_(ResolveContentDir(options.contentDir)),
        unsavedStore_(saveDir_.string()),
        world_(WorldOptionsOf(options)) {}

  // Every step either goes on or gives the process's exit status.
  int Go(RunOutcome* outcome) {
    StartAudio();
    BeginReadingContent();
    BeginOpeningStore();
    if (const auto failed = OpenWindow()) return *failed;
    MakeRenderer();
    if (const auto failed = FinishOpeningStore()) return *failed;
    if (const auto failed = StartServices()) return *failed;
    if (const auto failed = FinishReadingContent()) return *failed;
    if (const auto failed = Boot()) return *failed;
    PlayFrames();
    return Finish(outcome);
  }

private:
  static engine::WorldOptions WorldOptionsOf(const AppOptions& options) {
    engine::WorldOptions world;
    world.seed = options.seed;
    world.headless = options.headless;
    world.fixedStep = 1.0 / kHeadlessFrameRate;
    return world;
  }

  engine::KeyValueStore& store() {
    return fileStore_ ? static_cast<engine::KeyValueStore&>(*fileStore_) : unsavedStore_;
  }
  bool pendingChanges() const {
    return fileStore_ ? fileStore_->hasPendingChanges() : unsavedStore_.hasPendingChanges();
  }

  // Sounds are decoded for the audio device, so it opens before the content
  // is read. Its messages are held for where they came when it opened with
  // the other services: a machine without a display is told only that (and
  // the drivers' own complaints on the way, such as ALSA's without a sound
  // card, are not shown).
  void StartAudio() {
    engine::LogHold hold;
    engine::QuietStderr quiet;
    services_.StartAudio(world_, !options_.headless);
    audioMessages_ = hold.Take();
  }

  // The content is read and checked (every picture, sound and font decoded;
  // pictures dropped again until drawn) on a thread of its own while the
  // window opens and the renderer builds its shaders. Its messages are held and written out once it is done,
  // where they came when it was read after the renderer; they are dropped if
  // the program stops before that.
  void BeginReadingContent() {
    reading_ = std::async(std::launch::async, [this] {
      engine::LogHold hold;
      ContentRead read;
      read.ok = content_.Read(contentDir_, services_.audio());
      read.messages = hold.Take();
      // A font or sound that fails to open leaves SDL's error text in this
      // thread's storage.
      engine::ReleaseSdlThreadState();
      return read;
    });
  }

  std::optional<int> OpenWindow() {
    if (!options_.headless) {
      std::string reason;
      engine::WindowOptions windowOptions;
      windowOptions.width = options_.windowWidth.value_or(windowOptions.width);
      windowOptions.height = options_.windowHeight.value_or(windowOptions.height);
      windowOptions.minWidth = kMinWindowWidth;
      windowOptions.minHeight = kMinWindowHeight;
      window_ = engine::Window::Open(windowOptions, reason);
      if (!window_) {
        err_ << "slicefield: no display to open a window on (" << reason << "); run with --headless\n";
        return 1;
      }
    }
    // The screen counts pixels; the flag, points.
    const float density = window_ && window_->width() > 0
                              ? static_cast<float>(window_->drawableWidth()) / static_cast<float>(window_->width())
                              : 1.0f;
    const auto& [top, right, bottom, left] = options_.safeArea;
    engine::Screen::SetSafeAreaInsets({top * density, right * density, bottom * density, left * density});
    return std::nullopt;
  }

  // The save folder is locked and its store opened while the window opens
  // and the renderer builds its shaders: opening waits on the disk's syncs
  // (a new save's several), the window on the driver. Their messages are
  // written where they came when both were done first.
  void BeginOpeningStore() {
    opening_ = std::async(std::launch::async, [this] { return OpenSaveStore(saveDir_, saveLock_, fileStore_); });
  }

  // Why drawing could not be made is told once the services have started,
  // where it came before.
  void MakeRenderer() {
    if (window_) renderer_ = engine::gl::GlRenderer::Create(world_, rendererReason_);
    // The first menu's quads are made ready while the content is still being read.
    if (renderer_) renderer_->PrepareOverlays();
  }

  // A folder in use by another copy, or a save from a newer build, stops the
  // run before anything else is said.
  std::optional<int> FinishOpeningStore() {
    const SaveStoreOpening opened = opening_.get();
    if (opened.inUse) {
      err_ << "slicefield: the save folder " << saveDir_.string() << " is in use by another copy of the game\n";
      return 1;
    }
    if (opened.newer) {
      err_ << "slicefield: the saved progress in " << saveDir_.string()
           << " comes from a newer Slicefield; this one cannot read it and leaves it as it is\n";
      return 1;
    }
    engine::LogHold::Replay(opened.messages);
    return std::nullopt;
  }

  std::optional<int> StartServices() {
    // Where the audio device's messages came when it opened with the other services.
    engine::LogHold::Replay(audioMessages_);
    if (!services_.Start(options_, world_, window_.get(), store())) return 1;
    if (window_ && !renderer_) {
      err_ << "slicefield: cannot draw in the window (" << rendererReason_ << ")\n";
      return 1;
    }
    // Only a screenshot reads a frame back; without one, menus and loading
    // screens go straight into the window.
    if (renderer_) renderer_->readableFrames(!options_.screenshotFile.empty());
    return std::nullopt;
  }

  std::optional<int> FinishReadingContent() {
    const ContentRead read = reading_.get();
    engine::LogHold::Replay(read.messages);
    if (!read.ok) {
      err_ << "slicefield: the content in " << contentDir_.string() << " was refused (see the log above)\n";
      return 1;
    }
    content_.Attach(world_);
    return std::nullopt;
  }

  std::optional<int> Boot() {
    if (options_.level) {
      const std::optional<int> levels = content_.levelCount();
      if (levels && *options_.level >= *levels) {
        err_ << "slicefield: --level " << *options_.level << " is beyond the level set, "
             << (*levels == 0 ? std::string("which holds no level")
                              : fmt::format("whose levels are 0 to {}", *levels - 1))
             << "\n";
        return kUsageError;
      }
    }
    if (window_)
      if (const auto* icon = content_.database().Find<engine::Texture>(kWindowIcon)) window_->SetIcon(*icon);
    StartGame::bootLevel = options_.level;
    const std::string firstScene = options_.scene.empty() ? kBootScene : options_.scene;
    if (!world_.BeginLoadScene(firstScene)) return 1;
    return std::nullopt;
  }

  void PlayFrames() {
    engine::FrameLimiter limiter;
    bool open = true;
    const std::optional<std::uint64_t> stopFrame = StopFrame(options_, kHeadlessFrameRate);
    std::optional<double> inputDoneAt;
    while (open && !services_.quit().requested() &&
           !StopConditionMet(options_, world_, stopFrame, services_, inputDoneAt)) {
      const double frameStart = WallSeconds();
      if (window_) {
        open = window_->PumpEvents();
        if (window_->TakeExposed()) renderer_->RedrawNextFrame();
      }
      world_.Step();
      if (window_) {
        // A frame that showed nothing new was not drawn: the window keeps the last one.
        if (renderer_->frameRedrawn()) window_->Present();
        limiter.SceneOperationPending(world_.sceneOperationPending());
        const double sleep = limiter.SleepAfterFrame(services_.display().targetFrameRate(), frameStart, WallSeconds());
        if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
      }
    }
  }

  void Report(RunOutcome& outcome) const {
    outcome.levelCount = content_.levelCount();
    if (const auto* autoplayer = services_.autoplayer(); autoplayer && autoplayer->tally().levelsPlayed > 0)
      outcome.botScore = autoplayer->tally().lastScore;
    if (const auto* stats = Global::PlayerStatsManager::instance.get(); stats && stats->currentLevelToPlay) {
      const LevelComposition& level = *stats->currentLevelToPlay;
      outcome.levelSeconds = level.TimeBeforeEnd;
      outcome.thresholds[0] = level.scoreForStar1;
      outcome.thresholds[1] = level.scoreForStar2;
      outcome.thresholds[2] = level.scoreForStar3;
    }
  }

  // What the run leaves behind: the screenshot, the last save, the exit status.
  int Finish(RunOutcome* outcome) {
    if (renderer_ && !options_.screenshotFile.empty()) {
      std::string reason;
      if (!engine::gl::Screenshot::Save(*renderer_, options_.screenshotFile, &reason)) {
        err_ << "slicefield: the screenshot could not be written (" << reason << ")\n";
        return 1;
      }
    }
    if (outcome) Report(*outcome);
    if (pendingChanges()) store().Flush();
    // The last frame is on screen before the run says it stopped.
    if (renderer_) renderer_->FinishFrames();
    engine::Log::Info(fmt::format("Stopped after {} frames", world_.time().frameCount()));
    const int status = Status();
    if (options_.endProcessWhenStopped) {
      // Nothing else of the run has to reach a disk: the last flush is checked
      // above, closing the store folds its log into the file, and the log, the
      // recorded input and the gesture log are written line by line.
      fileStore_.reset();
      engine::EndProcessNow(status);
    }
    return status;
  }

  int Status() {
    if (const int failed = store().failedFlushCount(); failed > 0) {
      // A save whose sync alone failed may be in the store's log, where the next start finds it.
      const char* ending = !pendingChanges() ? "; a later save caught up\n"
                           : fileStore_ && fileStore_->ChangesReachedTheFile()
                               ? "; the last changes reached the file, but the disk did not confirm them\n"
                               : "; the last changes are lost\n";
      err_ << "slicefield: " << failed << (failed == 1 ? " save" : " saves") << " of the progress in "
           << saveDir_.string() << " failed (see the log above)" << ending;
      return 1;
    }
    if (!store().canSave()) {
      err_ << "slicefield: the progress in " << saveDir_.string()
           << " cannot be saved there, so nothing of this run was kept (see the log above)\n";
      return 1;
    }
    // A bot that gave up has said why; the run did not do what was asked.
    if (services_.autoplayer() && services_.autoplayer()->failed()) return 1;
    return 0;
  }

  struct ContentRead {
    bool ok = false;
    std::vector<engine::LogRecord> messages;
  };

  const AppOptions& options_;
  std::ostream& err_;
  const std::filesystem::path saveDir_;
  const std::filesystem::path contentDir_;
  std::vector<engine::LogRecord> audioMessages_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::SaveDirLock> saveLock_;
  std::unique_ptr<engine::SqliteKeyValueStore> fileStore_;
  engine::UnsavedKeyValueStore unsavedStore_;
  GameContent content_;
  engine::World world_;
  GameServices services_;
  std::unique_ptr<engine::gl::GlRenderer> renderer_;
  std::string rendererReason_;
  std::future<SaveStoreOpening> opening_;
  std::future<ContentRead> reading_;
};

}  // namespace

int RunGame(const AppOptions& options, std::ostream& err, RunOutcome* outcome) {
  if (options.installLog) InstallLog(options);
  return Run(options, err).Go(outcome);
}

}  // namespace slicefield
