/*
 * Runs the game's content in a headless world and plays it through scripted pointer events.
 * GameRun loads the content, opens the progress store and lends its own members to the world as
 * services, then steps frames until a scene has settled or a gesture has been taken in.
 * ShippedGame keeps at most one such run and the path of the progress file, which outlasts the
 * runs, so that a test can seed the file, start, quit and start again.
 */
#include "tests/game/shipped_game.h"

#include <stdlib.h>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/font.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_node.h"
#include "game/gestures/SkinScheme.h"
#include "game/registry.h"
#include "game/shell/SceneTransitionManager.h"

namespace menutest {

namespace fs = std::filesystem;

namespace {

fs::path ShippedContent() { return fs::path(SLICEFIELD_SOURCE_DIR) / "content"; }

}  // namespace

GameRun::GameRun(const fs::path& progressFile, bool mobile, const fs::path& content) {
  const fs::path folder = content.empty() ? ShippedContent() : content;
  w_.physics();
  w_.ui();
  // The database reads records through this registry, so the types must be registered before
  // Load().
  slicefield::RegisterContentTypes(registry_, w_.audio());
  engine::Font::SetDefaultPath((folder / "fonts" / "DejaVuSans.ttf").string());
  // Fatal assertions cannot be used in a constructor, so a failure is recorded here and the setup
  // goes on.
  if (!db_.Load(folder)) ADD_FAILURE() << db_.error().Text();
  store_ = engine::SqliteKeyValueStore::Open(progressFile);
  if (!store_) ADD_FAILURE() << "no store at " << progressFile;
  display_.ApplyFlags({false, mobile});
  // The world gets plain pointers to members of this run, which is why the destructor takes them
  // back.
  world().SetService<engine::KeyValueStore>(store_.get());
  world().SetService<engine::UrlOpener>(&urls_);
  world().SetService<engine::Display>(&display_);
  world().SetService<engine::AppSignals>(&signals_);
  world().SetSceneSource(&scenes_);
}

GameRun::~GameRun() {
  // Objects go while the services they use are still there.
  world().DestroyAllObjects();
  // These members are declared after the world and so are destroyed before it; clearing the
  // services keeps the world from holding pointers to them meanwhile.
  world().SetService<engine::AppSignals>(nullptr);
  world().SetService<engine::Display>(nullptr);
  world().SetService<engine::UrlOpener>(nullptr);
  world().SetService<engine::KeyValueStore>(nullptr);
}

void GameRun::BootTo(std::string_view scene) {
  world().BeginUnloadScene(w_.scene().name());
  world().BeginLoadScene("Boot");
  // Both calls above only begin their work; the frames stepped here carry it out. The assertion
  // leaves this function alone, so the calling test runs on after a failure.
  ASSERT_TRUE(WaitForScene(scene)) << "the game did not reach the scene " << scene;
}

bool GameRun::WaitForScene(std::string_view scene, int limit) {
  for (int frame = 0; frame < limit; ++frame) {
    const engine::Scene* active = world().activeScene();
    // Before a transition manager exists, no change of scene counts as running.
    const bool changing = SceneTransitionManager::instance && SceneTransitionManager::instance->isTransitioning();
    // The check comes before the step, so a scene that is already settled costs one frame. With a
    // limit of 120, at most 120 frames pass before the result is false.
    if (active && active->name() == scene && !changing) {
      // One more frame so the scene's first-frame hooks have run.
      w_.StepFrames(1);
      return true;
    }
    w_.StepFrames(1);
  }
  return false;
}

void GameRun::TapAt(engine::Vec2 screenPoint) {
  // Scripted events are window pixels from the top-left.
  const engine::Vec2 window(screenPoint.x, static_cast<float>(engine::Screen::height()) - screenPoint.y);
  const double now = world().time().unscaledTime();
  w_.pointer().Add(now, engine::PointerActionType::Move, window);
  w_.pointer().Add(now, engine::PointerActionType::Press, window);
  w_.pointer().Add(now + 0.05, engine::PointerActionType::Release, window);
  // The release is due 0.05 seconds after the press, so several frames must pass before the click
  // is complete.
  w_.StepFrames(6);
}

void GameRun::Drag(engine::Vec2 from, engine::Vec2 to) {
  const auto window = [](engine::Vec2 p) {
    return engine::Vec2(p.x, static_cast<float>(engine::Screen::height()) - p.y);
  };
  double t = world().time().unscaledTime();
  w_.pointer().Add(t, engine::PointerActionType::Move, window(from));
  w_.pointer().Add(t, engine::PointerActionType::Press, window(from));
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    t += 1.0 / 60.0;
    // The cast keeps the division from being done in integers, which would give 0 until the last
    // step. From x = 100 to 200, the moves land on 110, 120 and so on up to 200.
    w_.pointer().Add(t, engine::PointerActionType::Move, window(from + (to - from) * (static_cast<float>(i) / kSteps)));
  }
  w_.pointer().Add(t + 1.0 / 60.0, engine::PointerActionType::Release, window(to));
  // One frame for each move, and a few more for the release and its effects.
  w_.StepFrames(kSteps + 6);
}

void GameRun::Tap(const engine::SceneObject& object) {
  const auto* rect = object.Find<engine::RectNode>();
  ASSERT_NE(rect, nullptr) << object.name() << " has no rectangle to tap";
  const engine::Rect onScreen = rect->screenRect();
  TapAt(engine::Vec2(onScreen.x + onScreen.width * 0.5f, onScreen.y + onScreen.height * 0.5f));
}

const SkinScheme* GameRun::Skin(std::string_view name) const {
  for (const SkinScheme* skin : db_.FindAll<SkinScheme>())
    if (skin->skinName == name) return skin;
  return nullptr;
}

ShippedGame::ShippedGame() : progressFile(dir / "progress.sqlite") {}

ShippedGame::~ShippedGame() {
  // The run ends first, while the temporary folder with its store still exists. The screen size is
  // static, so it is put back for the next test.
  run_.reset();
  engine::Screen::SetSize(1280, 720);
}

GameRun& ShippedGame::Start(bool mobile, const fs::path& content) {
  // Assigning alone would build the new run before destroying the old one, and both would have the
  // progress file open at once.
  run_.reset();
  run_ = std::make_unique<GameRun>(progressFile, mobile, content);
  return *run_;
}

void ShippedGame::Seed(const std::function<void(engine::KeyValueStore&)>& write) {
  auto store = OpenProgress();
  ASSERT_NE(store, nullptr);
  write(*store);
  // The store closes on return, so the values must be written out by now for a later run to find
  // them.
  ASSERT_TRUE(store->Flush());
}

void ShippedGame::SeedProgress(int stars, const std::string& ownedSkins, const std::string& currentSkin,
                               const std::function<void(engine::KeyValueStore&)>& more) {
  Seed([&](engine::KeyValueStore& store) {
    store.SetInt("Stars", stars);
    store.SetString("OwnedSkins", ownedSkins);
    store.SetString("CurrentSkin", currentSkin);
    // Called last, so it can also overwrite the three values above.
    if (more) more(store);
  });
}

int ShippedGame::PriceOf(std::string_view skinName) {
  // A separate run on a store of its own, so reading a price leaves the progress file untouched.
  GameRun reader(dir / "content-only.sqlite", false);
  const SkinScheme* skin = reader.Skin(skinName);
  if (!skin) {
    ADD_FAILURE() << "no shipped skin " << skinName;
    return 0;
  }
  return skin->price;
}

std::unique_ptr<engine::SqliteKeyValueStore> ShippedGame::OpenProgress() {
  return engine::SqliteKeyValueStore::Open(progressFile);
}

}  // namespace menutest
