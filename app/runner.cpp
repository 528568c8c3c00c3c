#include "app/runner.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>

#include <fmt/format.h>

#include "app/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/log_sinks.h"
#include "engine/core/world.h"
#include "engine/platform/save_dir.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/platform/window.h"

namespace slicefield {

namespace {

// The scene the program opens first; it has no other name in the game's code.
constexpr const char* kBootScene = "Boot";

void InstallLog(const AppOptions& options) {
  engine::Log::ClearSinks();
  if (options.logJson) {
    engine::Log::AddSink(std::make_shared<engine::JsonLinesSink>(std::cerr));
  } else {
    engine::Log::AddSink(std::make_shared<engine::StderrSink>());
  }
}

bool StopConditionMet(const AppOptions& options, const engine::World& world) {
  if (options.frames && world.time().frameCount() >= static_cast<std::uint64_t>(*options.frames)) return true;
  if (options.seconds && world.time().unscaledTime() + 1e-9 >= *options.seconds) return true;
  return false;
}

}  // namespace

int RunGame(const AppOptions& options, std::ostream& err) {
  InstallLog(options);

  std::unique_ptr<engine::Window> window;
  if (!options.headless) {
    std::string reason;
    window = engine::Window::Open(engine::WindowOptions{}, reason);
    if (!window) {
      err << "slicefield: no display to open a window on (" << reason << "); run with --headless\n";
      return 1;
    }
  }

  const std::filesystem::path contentDir = ResolveContentDir(options.contentDir);
  const std::filesystem::path saveDir = options.saveDir.empty() ? engine::DefaultSaveDir() : options.saveDir;
  auto store = engine::SqliteKeyValueStore::Open(engine::SaveFilePath(saveDir));
  if (!store) {
    err << "slicefield: cannot open the saved progress in " << saveDir.string() << "\n";
    return 1;
  }

  engine::WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.headless = options.headless;
  engine::World world(worldOptions);
  world.SetService<engine::KeyValueStore>(store.get());

  GameContent content;
  if (!content.Load(contentDir, world)) {
    err << "slicefield: the content in " << contentDir.string() << " was refused (see the log above)\n";
    return 1;
  }

  const std::string firstScene = options.scene.empty() ? kBootScene : options.scene;
  if (!world.LoadSceneAsync(firstScene)) return 1;

  bool running = true;
  while (running && !StopConditionMet(options, world)) {
    if (window) running = window->PumpEvents();
    world.Step();
    if (window) window->Present();
  }
  store->Flush();
  engine::Log::Info(fmt::format("Stopped after {} frames", world.time().frameCount()));
  return 0;
}

}  // namespace slicefield
