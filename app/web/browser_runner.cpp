#include "app/web/browser_runner.h"

#include <memory>
#include <optional>
#include <string>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include "app/game_content.h"
#include "app/game_services.h"
#include "app/run_length.h"
#include "engine/core/log.h"
#include "engine/core/log_sinks.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/platform/sdl/window.h"
#include "engine/platform/snapshot_key_value_store.h"
#include "engine/platform/web/local_storage_slot.h"
#include "engine/platform/web/page.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "game/bot/Autoplayer.h"
#include "game/shell/StartGame.h"

namespace slicefield {

namespace {

constexpr const char* kBootScene = "Boot";
// The one value of the page's storage that holds the progress.
constexpr const char* kProgressKey = "slicefield-progress";

// Everything a run holds, in the order RunGame declares it: the world's
// objects go first, then the services, the world, the content, the store
// and last the window. It lives as long as the page.
struct BrowserRun {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::SnapshotKeyValueStore> store;
  GameContent content;
  std::optional<engine::World> world;
  GameServices services;
  std::unique_ptr<engine::gl::GlRenderer> renderer;
  std::optional<std::uint64_t> stopFrame;
  bool stopped = false;
  // The active scene of the last frame drawn.
  std::string shownScene;
};

void FlushIfPending(BrowserRun& run) {
  if (run.store && run.store->hasPendingChanges()) run.store->Flush();
}

void Stop(BrowserRun& run) {
  run.stopped = true;
  emscripten_cancel_main_loop();
  FlushIfPending(run);
  if (run.renderer) run.renderer->FinishFrames();
  engine::Log::Info(fmt::format("Stopped after {} frames", run.world->time().frameCount()));
  engine::web::SayStopped();
}

void Frame(void* arg) {
  auto& run = *static_cast<BrowserRun*>(arg);
  if (run.stopped) return;
  const bool open = run.window->PumpEvents();
  const auto* bot = run.services.autoplayer();
  if (!open || run.services.quit().requested() || (bot && bot->finished()) ||
      (run.stopFrame && run.world->time().frameCount() >= *run.stopFrame)) {
    Stop(run);
    return;
  }
  if (run.window->TakeExposed()) run.renderer->RedrawNextFrame();
  run.world->Step();
  // A frame that showed nothing new was not drawn: the canvas keeps the last one.
  if (run.renderer->frameRedrawn()) run.window->Present();
  if (run.world->time().frameCount() == 1) engine::web::SayFirstFrame();
  // A scene becomes active once "Loading" is down: its first frame is clean.
  const engine::Scene* active = run.world->activeScene();
  if (active && active->name() != run.shownScene) {
    run.shownScene = active->name();
    engine::web::SaySceneShown(run.shownScene);
  }
}

// A page that is hidden may be closed without another word: what is not
// saved yet is saved now.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
  if (event->hidden) FlushIfPending(*static_cast<BrowserRun*>(arg));
  return EM_FALSE;
}

}  // namespace

int StartGameInBrowser(const AppOptions& options, std::ostream& err) {
  engine::Log::ClearSinks();
  if (options.logJson)
    engine::Log::AddSink(std::make_shared<engine::JsonLinesSink>(std::cerr));
  else
    engine::Log::AddSink(std::make_shared<engine::StderrSink>());

  // The page's files: the content packaged at /content.
  const std::filesystem::path contentDir = ResolveContentDir(options.contentDir);
  engine::Font::SetDefaultPath((contentDir / "fonts" / "DejaVuSans.ttf").string());

  static BrowserRun run;
  engine::WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  run.world.emplace(worldOptions);
  engine::World& world = *run.world;

  // Browsers keep audio silent until the first touch; the device opens now
  // and sounds once the page resumes it (see the page's script).
  run.services.StartAudio(world, true);
  if (!run.content.Read(contentDir, run.services.audio())) {
    err << "slicefield: the content in " << contentDir.string() << " was refused (see the log above)\n";
    return 1;
  }

  std::string reason;
  engine::WindowOptions windowOptions;
  windowOptions.width = options.windowWidth.value_or(windowOptions.width);
  windowOptions.height = options.windowHeight.value_or(windowOptions.height);
  windowOptions.minWidth = kMinWindowWidth;
  windowOptions.minHeight = kMinWindowHeight;
  run.window = engine::Window::Open(windowOptions, reason);
  if (!run.window) {
    err << "slicefield: the page's canvas could not be drawn in (" << reason << ")\n";
    return 1;
  }
  run.renderer = engine::gl::GlRenderer::Create(world, reason);
  if (!run.renderer) {
    err << "slicefield: cannot draw in the page (" << reason << ")\n";
    return 1;
  }

  run.store = std::make_unique<engine::SnapshotKeyValueStore>(engine::MakeLocalStorageSlot(kProgressKey));
  if (!run.services.Start(options, world, run.window.get(), *run.store)) return 1;
  run.content.Attach(world);

  if (options.level) {
    const std::optional<int> levels = run.content.levelCount();
    if (levels && *options.level >= *levels) {
      err << "slicefield: --level " << *options.level << " is beyond the level set\n";
      return kUsageError;
    }
  }
  StartGame::bootLevel = options.level;
  if (!world.BeginLoadScene(options.scene.empty() ? kBootScene : options.scene)) return 1;
  run.stopFrame = StopFrame(options, 60.0);

  emscripten_set_visibilitychange_callback(&run, false, OnVisibility);
  engine::web::SayStarted();
  // Frames follow the browser's animation frames (0: its own rate).
  emscripten_set_main_loop_arg(Frame, &run, 0, false);
  return 0;
}

}  // namespace slicefield
