// One user action on the progress store in a save folder, made the way the
// game makes it: the progress store opens the folder's SQLite file, and the
// action's operations run inside one frame of a headless world.
//
//   store_action SAVE_DIR prepare    first run, then a balance of 5 stars
//   store_action SAVE_DIR purchase   buys "Ember" (price 2), as the shop does
//   store_action SAVE_DIR level-end  a best score of 300 on level 1, three stars credited
//   store_action SAVE_DIR remake     the save folder deleted while the game runs, then
//                                    the purchase, which makes the folder and its store again
//
// Exits 0 when the action was saved, 1 otherwise.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/component.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/headless_world.h"
#include "game/progress/PlayerStatsManager.h"

namespace {

using Global::PlayerStatsManager;

SkinScheme Skin(std::string name, int price) {
  SkinScheme skin;
  skin.skinName = std::move(name);
  skin.price = price;
  return skin;
}

LevelComposition Level(int star1, int star2, int star3) {
  LevelComposition level;
  level.scoreForStar1 = star1;
  level.scoreForStar2 = star2;
  level.scoreForStar3 = star3;
  return level;
}

// Runs the action in its update: a click handler or a level's end.
struct Action : engine::Component {
  std::function<void()> act;
  void OnUpdate() override {
    if (act) std::exchange(act, nullptr)();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: store_action SAVE_DIR prepare|purchase|level-end|remake\n");
    return 2;
  }
  const std::string what = argv[2];
  const std::filesystem::path saveDir(argv[1]);
  auto store = engine::SqliteKeyValueStore::Open(saveDir / "progress.sqlite");
  if (!store) return 1;

  const SkinScheme ember = Skin("Ember", 2), light = Skin("Light", 3), ocean = Skin("Ocean", 5);
  const LevelComposition l0 = Level(100, 200, 300), l1 = Level(100, 200, 300), l2 = Level(100, 200, 300);
  const LevelSet levels{{&l0, &l1, &l2}};

  int failedBefore = 0;
  {
    engine::testing::HeadlessWorld w;
    w.world().SetService<engine::KeyValueStore>(store.get());
    PlayerStatsManager* stats = nullptr;
    {
      engine::World::CreationBatch batch(w.world());
      stats = &w.Create("Progress").Attach<PlayerStatsManager>();
      stats->availableSkins = {&ember, &light, &ocean};
      stats->levels = &levels;
    }
    Action& action = w.Create("Action").Attach<Action>();
    if (what == "prepare") {
      action.act = [stats] { stats->SetStars(5); };
    } else if (what == "purchase") {
      action.act = [stats, &ember] { stats->PurchaseSkin(ember.skinName); };
    } else if (what == "remake") {
      action.act = [stats, &ember, &saveDir] {
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
        if (ec) std::exit(3);
        stats->PurchaseSkin(ember.skinName);
      };
    } else if (what == "level-end") {
      action.act = [stats] {
        stats->UpdateLevelBestScore(1, 300);
        stats->CreditLevelStars(1, 3);
      };
    } else {
      std::fprintf(stderr, "store_action: unknown action %s\n", what.c_str());
      return 2;
    }
    w.StepFrames(2);
    failedBefore = store->failedFlushCount();
  }
  return failedBefore == 0 && !store->hasPendingChanges() ? 0 : 1;
}
