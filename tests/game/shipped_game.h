#pragma once
// The shipped game in a headless world: the real content folder, the real
// SQLite progress file in a temporary folder, and a scripted pointer. A test
// boots it into the menu, presses controls where a player would (at the
// centre of their rectangle on the screen), and can end the run and start a
// new one on the same file, as a player restarting the game.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/core/app_signals.h"
#include "engine/platform/display.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/platform/url_opener.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"

namespace engine {
class SceneObject;
}  // namespace engine
struct SkinScheme;

namespace menutest {

// One run of the game on a progress file.
class GameRun {
public:
  // `content` is the shipped content folder unless another is given.
  GameRun(const std::filesystem::path& progressFile, bool mobile, const std::filesystem::path& content = {});
  ~GameRun();

  engine::testing::HeadlessWorld& w() { return w_; }
  engine::World& world() { return w_.world(); }
  engine::UrlOpener& urls() { return urls_; }
  engine::SqliteKeyValueStore& store() { return *store_; }
  const engine::ContentDatabase& database() const { return db_; }
  // The platform's signals: Back() is the player pressing Escape.
  engine::AppSignals& signals() { return signals_; }

  // Loads the boot scene and steps until `scene` is the active scene and no
  // change of scene runs.
  void BootTo(std::string_view scene = "Menu");
  // Steps until the active scene is `scene` and settled; false after `limit` frames.
  bool WaitForScene(std::string_view scene, int limit = 120);
  // A press and a release at the centre of the object's rectangle on the
  // screen, then a few frames for the click to take effect.
  void Tap(const engine::SceneObject& object);
  // The same at a screen point (pixels, origin bottom-left).
  void TapAt(engine::Vec2 screenPoint);
  // A press at `from`, a move in steps to `to` over a few frames, a release
  // there (screen pixels, origin bottom-left).
  void Drag(engine::Vec2 from, engine::Vec2 to);
  // The skin record of that name in the shipped content, or null.
  const SkinScheme* Skin(std::string_view name) const;
  // The object at a path of the loaded scenes, or null.
  engine::SceneObject* Find(std::string_view path) { return world().Find(path); }

private:
  engine::testing::HeadlessWorld w_;
  engine::Registry registry_;
  engine::ContentDatabase db_{registry_};
  engine::ContentSceneSource scenes_{db_};
  std::unique_ptr<engine::SqliteKeyValueStore> store_;
  engine::UrlOpener urls_;
  engine::Display display_;
  engine::AppSignals signals_;
};

class ShippedGame : public ::testing::Test {
protected:
  ShippedGame();
  ~ShippedGame() override;

  // Starts the game afresh on the progress file (ending a run still going).
  GameRun& Start(bool mobile = false, const std::filesystem::path& content = {});
  // Ends the run: every object goes and the store closes.
  void Quit() { run_.reset(); }
  GameRun& run() { return *run_; }
  // A progress file as a run that ended at the menu leaves it, with these
  // values besides.
  void SeedProgress(int stars, const std::string& ownedSkins, const std::string& currentSkin,
                    const std::function<void(engine::KeyValueStore&)>& more = {});
  // The price of a shipped skin, read from the content.
  int PriceOf(std::string_view skinName);
  // Writes values into the progress file as an earlier run would have.
  void Seed(const std::function<void(engine::KeyValueStore&)>& write);
  // Reads the progress file as it is on disk now.
  std::unique_ptr<engine::SqliteKeyValueStore> OpenProgress();

  engine::testing::TempDir dir{"menu"};
  std::filesystem::path progressFile;

private:
  std::unique_ptr<GameRun> run_;
};

}  // namespace menutest
