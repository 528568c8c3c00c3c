/*
 * Checks how the progress manager loads, changes and saves stars, skins and level results.
 * PlayerProgress runs it on a real SQLite file: Seed writes what an earlier run left, PlayOnDisk
 * plays one run and closes it, and a fresh Open then shows what reached the disk. ProgressInMemory
 * swaps in a store that counts flushes and can be told to fail. In both, the store service and the
 * configuration must be in place before the manager's creation hook runs.
 * PlayerStatsManager::instance is one slot for the process, so a run has to end before the next
 * can claim it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/core/world.h"
#include "engine/platform/memory_key_value_store.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/platform/unsaved_key_value_store.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/progress/SaveFailureNotice.h"

namespace {

namespace fs = std::filesystem;
using Global::PlayerStatsManager;
using Flags = PlayerStatsManager::StarFlags;

const std::string kIndexWarning = "PlayerStatsManager: level index -1 is not in the level set";

SkinScheme Skin(std::string name, int price = 0) {
  SkinScheme skin;
  skin.skinName = std::move(name);
  skin.skinStartColor = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
  skin.trailWidth = 1.0f;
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

// What the editor configures on the progress store.
struct Config {
  int stars = 0;
  std::vector<const SkinScheme*> availableSkins;
  const LevelSet* levels = nullptr;
};

// Adds a progress store to a new root object, configured before its creation
// hook runs, as a scene load would.
PlayerStatsManager& AddStats(engine::World& world, const Config& config, std::string name = "Progress") {
  PlayerStatsManager* stats = nullptr;
  {
    // The inner block ends the batch, and with it the wait of the creation hook. By the time the
    // reference is returned the manager has loaded its progress.
    engine::World::CreationBatch batch(world);
    stats = &world.CreateObject(std::move(name)).Attach<PlayerStatsManager>();
    stats->stars = config.stars;
    stats->availableSkins = config.availableSkins;
    stats->levels = config.levels;
  }
  return *stats;
}

// One run of the game: a world whose key-value store service is `store`.
struct GameRun {
  explicit GameRun(engine::KeyValueStore* store, const Config& config) {
    // Registered before the manager exists, since it looks for its store when it is created. A
    // null store leaves the world without the service, which is how the memory-only case is set
    // up.
    if (store) w.world().SetService<engine::KeyValueStore>(store);
    stats = &AddStats(w.world(), config);
  }
  engine::testing::HeadlessWorld w;
  PlayerStatsManager* stats = nullptr;
};

class PlayerProgress : public ::testing::Test {
protected:
  // The configuration holds addresses of the fixture's own skins and levels, which live as long as
  // the test. Tests may change it, or point file elsewhere, before they start a run.
  PlayerProgress() {
    file = dir / "progress.sqlite";
    config.availableSkins = {&light, &ocean};
    config.levels = &levels;
  }

  std::unique_ptr<engine::SqliteKeyValueStore> Open() {
    auto store = engine::SqliteKeyValueStore::Open(file);
    // This is a non-fatal check, so a caller can still be handed null and asserts it where the
    // test could not go on.
    EXPECT_NE(store, nullptr);
    return store;
  }
  // Writes values as an earlier run would have left them on disk.
  void Seed(const std::function<void(engine::KeyValueStore&)>& write) {
    auto store = Open();
    write(*store);
    // Flushed by hand, because closing the store drops whatever was not flushed.
    ASSERT_TRUE(store->Flush());
  }
  // Runs the game once on the file: `play` acts on the progress store, then
  // the world and the store close, dropping anything not flushed.
  void PlayOnDisk(const std::function<void(PlayerStatsManager&, engine::testing::HeadlessWorld&)>& play,
                  const Config& withConfig) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    // Declared after the store and so destroyed before it: a change still waiting when the world
    // closes can reach an open store.
    GameRun run(store.get(), withConfig);
    play(*run.stats, run.w);
  }
  void PlayOnDisk(const std::function<void(PlayerStatsManager&, engine::testing::HeadlessWorld&)>& play) {
    PlayOnDisk(play, config);
  }

  engine::testing::TempDir dir{"progress"};
  fs::path file;
  SkinScheme light = Skin("Light", 3);
  SkinScheme ocean = Skin("Ocean", 5);
  LevelComposition level0 = Level(100, 200, 300);
  LevelComposition level1 = Level(150, 250, 350);
  LevelComposition level2 = Level(10, 20, 30);
  LevelSet levels{{&level0, &level1, &level2}};
  Config config;
};

TEST_F(PlayerProgress, FirstRunWritesTheDefaultsAndALaterRunKeepsThem) {
  // A value other than 0 shows that the balance comes from the configuration and not from a
  // default of the store.
  config.stars = 5;
  PlayOnDisk([&](PlayerStatsManager& stats, engine::testing::HeadlessWorld&) {
    const SkinScheme& builtIn = PlayerStatsManager::BuiltInDefaultSkin();
    EXPECT_EQ(stats.GetStars(), 5);
    // The built-in skin is owned although the configuration offers just Light and Ocean.
    EXPECT_EQ(stats.GetOwnedSkins(), std::vector<const SkinScheme*>{&builtIn});
    EXPECT_EQ(stats.GetCurrentSkin(), &builtIn);
    EXPECT_EQ(builtIn.skinName, "Default");
    EXPECT_EQ(builtIn.skinStartColor, engine::Color(255, 255, 255, 255));
    EXPECT_EQ(builtIn.skinEndColor, engine::Color(255, 255, 255, 0));
    EXPECT_FLOAT_EQ(builtIn.trailWidth, 0.05f);
    EXPECT_EQ(builtIn.customTrailMaterial, nullptr);
    EXPECT_EQ(builtIn.previewIcon, nullptr);
    EXPECT_EQ(builtIn.price, 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(stats.GetLevelStarsCollected(i), (Flags{false, false, false}));
      // Best scores are handed out as text, though they are stored as numbers.
      EXPECT_EQ(stats.GetLevelBestScore(i), "0");
    }
  });
  {
    auto store = Open();
    // The fallback of -1 tells a missing key from a stored number, which matters most for the
    // scores below, where 0 is the expected value.
    EXPECT_EQ(store->GetInt("Stars", -1), 5);
    EXPECT_EQ(store->GetString("CurrentSkin"), "Default");
    EXPECT_EQ(store->GetString("OwnedSkins"), "Default");
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(store->GetString("LevelStarsCollected_" + std::to_string(i)), "000");
      EXPECT_TRUE(store->HasKey("LevelBestScore_" + std::to_string(i)));
      EXPECT_EQ(store->GetInt("LevelBestScore_" + std::to_string(i), -1), 0);
    }
    // The set has three levels, at indices 0 to 2, so index 3 must get no keys.
    EXPECT_FALSE(store->HasKey("LevelStarsCollected_3"));
    EXPECT_FALSE(store->HasKey("LevelBestScore_3"));
  }
  // Once the store is initialised, the configured balance no longer applies.
  config.stars = 99;
  PlayOnDisk([&](PlayerStatsManager& stats, engine::testing::HeadlessWorld&) { EXPECT_EQ(stats.GetStars(), 5); });
}

TEST_F(PlayerProgress, LoadsEveryKeyAndWritesNothingBackUntilAChange) {
  Seed([](engine::KeyValueStore& s) {
    // A stored balance is what marks the store as used. Without it the run would count as a first
    // run and write the defaults over the rest.
    s.SetInt("Stars", 12);
    s.SetString("OwnedSkins", "Light,Ocean");
    s.SetString("CurrentSkin", "Ocean");
    s.SetString("LevelStarsCollected_0", "111");
    s.SetString("LevelStarsCollected_1", "100");
    s.SetInt("LevelBestScore_0", 420);
    // Negative scores are kept as stored and not raised to 0.
    s.SetInt("LevelBestScore_1", -7);
    s.SetString("LevelStarsCollected_3", "111");  // a level no longer in the set
    s.SetInt("LevelBestScore_3", 999);
  });
  PlayOnDisk([&](PlayerStatsManager& stats, engine::testing::HeadlessWorld&) {
    EXPECT_EQ(stats.GetStars(), 12);
    EXPECT_EQ(stats.GetOwnedSkins(), (std::vector<const SkinScheme*>{&light, &ocean}));
    EXPECT_EQ(stats.GetCurrentSkin(), &ocean);
    EXPECT_EQ(stats.GetLevelStarsCollected(0), (Flags{true, true, true}));
    EXPECT_EQ(stats.GetLevelStarsCollected(1), (Flags{true, false, false}));
    EXPECT_EQ(stats.GetLevelStarsCollected(2), (Flags{false, false, false}));
    EXPECT_EQ(stats.GetLevelBestScore(0), "420");
    EXPECT_EQ(stats.GetLevelBestScore(1), "-7");
    EXPECT_EQ(stats.GetLevelBestScore(2), "0");
  });
  EXPECT_FALSE(Open()->HasKey("LevelStarsCollected_2")) << "loading must not write";

  // One more star is the smallest change. Its save writes the complete state, so level 2, which
  // had no keys, gets "000" and 0.
  PlayOnDisk([](PlayerStatsManager& stats, engine::testing::HeadlessWorld&) { stats.SetStars(stats.GetStars() + 1); });
  auto store = Open();
  EXPECT_EQ(store->GetInt("Stars"), 13);
  EXPECT_EQ(store->GetString("OwnedSkins"), "Light,Ocean");
  EXPECT_EQ(store->GetString("CurrentSkin"), "Ocean");
  EXPECT_EQ(store->GetString("LevelStarsCollected_0"), "111");
  EXPECT_EQ(store->GetString("LevelStarsCollected_1"), "100");
  EXPECT_EQ(store->GetString("LevelStarsCollected_2"), "000");
  EXPECT_EQ(store->GetInt("LevelBestScore_1"), -7);
  EXPECT_EQ(store->GetInt("LevelBestScore_2", -1), 0);
  // Keys past the level count are neither read nor removed.
  EXPECT_EQ(store->GetString("LevelStarsCollected_3"), "111");
  EXPECT_EQ(store->GetInt("LevelBestScore_3"), 999);
}

TEST_F(PlayerProgress, StarFlagTextsAreReadToTheirThirdCharacterAndWrittenAsThree) {
  // The rule behind the cases: characters 1 to 3 stand for the three stars, "1" means collected,
  // and other characters or missing ones mean not collected. So "1x1" reads as first and third and
  // is written back as "101", while the fourth character of "0001" is ignored.
  struct Case {
    std::optional<std::string> stored;  // nullopt: key absent
    Flags read;
    std::string written;
  };
  const std::vector<Case> cases{
      {"011", {false, true, true}, "011"},          {"1", {true, false, false}, "100"},
      {"1111", {true, true, true}, "111"},          {"111", {true, true, true}, "111"},
      {"abc", {false, false, false}, "000"},        {"", {false, false, false}, "000"},
      {std::nullopt, {false, false, false}, "000"}, {"1x1", {true, false, true}, "101"},
      {"0001", {false, false, false}, "000"},
  };
  // Case i is stored under level i, so one run covers them all. The vector gets its full size at
  // once because the level set keeps pointers to its elements.
  std::vector<LevelComposition> many(cases.size());
  LevelSet manyLevels;
  for (const auto& level : many) manyLevels.levels.push_back(&level);
  config.levels = &manyLevels;

  Seed([&](engine::KeyValueStore& s) {
    // Needed so that the store is not taken for a first run, which would ignore the flags.
    s.SetInt("Stars", 0);
    s.SetString("OwnedSkins", "Default");
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (cases[i].stored) s.SetString("LevelStarsCollected_" + std::to_string(i), *cases[i].stored);
  });
  PlayOnDisk([&](PlayerStatsManager& stats, engine::testing::HeadlessWorld&) {
    for (std::size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(stats.GetLevelStarsCollected(static_cast<int>(i)), cases[i].read)
          << "stored " << cases[i].stored.value_or("(absent)");
    // The balance does not change, but the call still saves, which rewrites every flag text in its
    // three-character form.
    stats.SetStars(0);
  });
  auto store = Open();
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(store->GetString("LevelStarsCollected_" + std::to_string(i)), cases[i].written)
        << "stored " << cases[i].stored.value_or("(absent)");
}

TEST_F(PlayerProgress, StoredSkinNamesResolveAgainstTheAvailableSkins) {
  const SkinScheme* builtIn = &PlayerStatsManager::BuiltInDefaultSkin();
  // A content skin with the same name as the built-in one, to see which of the two the name
  // "Default" resolves to.
  const SkinScheme contentDefault = Skin("Default", 0);
  const std::string fallbackWarning =
      "PlayerStatsManager: no stored skin is available, the default skin is owned and equipped";
  // What is stored, what the manager must make of it, and what the next save must write. "Default"
  // means the content's skin if that is first in the available list, and the built-in skin
  // otherwise. If no stored name resolves, the built-in skin is owned and equipped: "Gone,Lost" is
  // saved as "Default,Gone,Lost". With skins owned but the equipped one gone, none is current and
  // an empty name is saved.
  struct Case {
    const char* what;
    std::vector<const SkinScheme*> available;
    std::optional<std::string> owned;  // nullopt: key absent
    std::string current;
    std::vector<const SkinScheme*> expectOwned;
    const SkinScheme* expectCurrent;
    std::string savedOwned;
    std::string savedCurrent;
    bool fallsBack;
    // The one warning about owned names this content does not offer; empty for none.
    std::string unknownNames;
  };
  // A name the content does not offer (a newer version's skin, a mod's) is
  // not owned in play but stays in the list written back: it was paid for.
  const std::vector<Case> cases{
      {"withdrawn name kept in the save, not owned",
       {&light, &ocean},
       "Default,Light,Gone",
       "Light",
       {builtIn, &light},
       &light,
       "Default,Light,Gone",
       "Light",
       false,
       "\"Gone\""},
      {"first available skin named Default is used",
       {&contentDefault, &light},
       "Default",
       "Default",
       {&contentDefault},
       &contentDefault,
       "Default",
       "Default",
       false,
       ""},
      {"Default later in the list is not",
       {&light, &contentDefault},
       "Default",
       "Default",
       {builtIn},
       builtIn,
       "Default",
       "Default",
       false,
       ""},
      {"a name given twice is owned twice",
       {&light, &ocean},
       "Light,Light",
       "Light",
       {&light, &light},
       &light,
       "Light,Light",
       "Light",
       false,
       ""},
      {"withdrawn current skin leaves none current",
       {&light, &ocean},
       "Ocean",
       "Gone",
       {&ocean},
       nullptr,
       "Ocean",
       "",
       false,
       ""},
      {"no name resolves",
       {&light, &ocean},
       "Gone,Lost",
       "Gone",
       {builtIn},
       builtIn,
       "Default,Gone,Lost",
       "Default",
       true,
       "\"Gone\", \"Lost\""},
      {"no skin offered at all", {}, "Default", "Default", {builtIn}, builtIn, "Default", "Default", true, ""},
      {"owned key missing", {&light}, std::nullopt, "Light", {builtIn}, builtIn, "Default", "Default", true, ""},
      {"empty names are no names", {&light}, ",Light,", "Light", {&light}, &light, "Light", "Light", false, ""},
  };
  // Matches on a part of the sentence and returns each hit, so a second warning or one with other
  // names shows up in the comparison.
  const auto unknownWarnings = [](const engine::LogCapture& log) {
    std::vector<std::string> found;
    for (const engine::LogRecord& r : log.records())
      if (r.message.find("are not offered by this content") != std::string::npos) found.push_back(r.message);
    return found;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new file, without names that an earlier one saved.
    fs::remove(file);
    Seed([&](engine::KeyValueStore& s) {
      // With no balance this would be a first run and the stored names would not be read.
      s.SetInt("Stars", 4);
      if (c.owned) s.SetString("OwnedSkins", *c.owned);
      s.SetString("CurrentSkin", c.current);
    });
    Config withSkins = config;
    withSkins.availableSkins = c.available;
    PlayOnDisk(
        [&](PlayerStatsManager& stats, engine::testing::HeadlessWorld& w) {
          // Compares pointers, so a different skin object of the same name fails.
          EXPECT_EQ(stats.GetOwnedSkins(), c.expectOwned);
          EXPECT_EQ(stats.GetCurrentSkin(), c.expectCurrent);
          EXPECT_EQ(w.log().Contains(engine::LogLevel::Warning, fallbackWarning), c.fallsBack);
          if (c.unknownNames.empty()) {
            EXPECT_TRUE(unknownWarnings(w.log()).empty());
          } else {
            // All unknown names go into one warning, quoted and separated by commas, not one
            // warning for each name.
            EXPECT_EQ(unknownWarnings(w.log()),
                      std::vector<std::string>{"PlayerStatsManager: the owned skins " + c.unknownNames +
                                               " are not offered by this content; they cannot be used and are kept "
                                               "in the save"});
          }
          // Sets the balance to what it is already. That changes nothing but still saves, which is
          // how the names get written back.
          stats.SetStars(stats.GetStars());
          // Saved again: still kept, and still said only once.
          stats.SetStars(stats.GetStars());
          EXPECT_LE(unknownWarnings(w.log()).size(), 1u);
        },
        withSkins);
    auto store = Open();
    EXPECT_EQ(store->GetString("OwnedSkins"), c.savedOwned);
    EXPECT_EQ(store->GetString("CurrentSkin"), c.savedCurrent);
    // Tells a stored empty name from an absent key, since both could read as empty text.
    EXPECT_TRUE(store->HasKey("CurrentSkin"));
  }
}

// Uses the skins, levels and configuration of the base with a store in memory, whose flushes can
// be counted and made to fail. The store belongs to the fixture, so it outlives the runs that a
// test creates and can carry progress from one to the next.
class ProgressInMemory : public PlayerProgress {
protected:
  // Runs `change` and checks it flushed the store exactly once.
  void ExpectOneFlush(const char* what, const std::function<void()>& change) {
    // Outside a frame a change is flushed before the call returns, so the count can be compared
    // straight away. Inside a frame the flush waits for the frame's end.
    const int before = store.flushCount();
    change();
    EXPECT_EQ(store.flushCount(), before + 1) << what;
  }
  engine::MemoryKeyValueStore store;
};

TEST_F(ProgressInMemory, EveryOperationSavesTheWholeStateOnce) {
  GameRun run(&store, config);
  PlayerStatsManager& stats = *run.stats;
  const SkinScheme* builtIn = &PlayerStatsManager::BuiltInDefaultSkin();
  EXPECT_EQ(store.flushCount(), 1) << "first run saves its defaults";

  // The balance has no lower limit here; a caller that must not overspend has to check first, as
  // PurchaseSkin does.
  ExpectOneFlush("negative balance", [&] { stats.SetStars(-5); });
  EXPECT_EQ(stats.GetStars(), -5);
  EXPECT_EQ(store.GetInt("Stars"), -5);

  // Adding a skin that is owned already, or one that is not offered, leaves the list alone but
  // still counts as an operation and saves.
  ExpectOneFlush("buy Light", [&] { stats.AddOwnedSkin("Light"); });
  ExpectOneFlush("Light again", [&] { stats.AddOwnedSkin("Light"); });
  ExpectOneFlush("a skin nobody offers", [&] { stats.AddOwnedSkin("Gone"); });
  EXPECT_EQ(stats.GetOwnedSkins(), (std::vector<const SkinScheme*>{builtIn, &light}));
  EXPECT_EQ(store.GetString("OwnedSkins"), "Default,Light");

  // Ocean is offered but not owned, so the built-in skin stays equipped.
  ExpectOneFlush("equip an unowned skin", [&] { stats.SetCurrentSkin("Ocean"); });
  EXPECT_EQ(stats.GetCurrentSkin(), builtIn);
  ExpectOneFlush("equip Light", [&] { stats.SetCurrentSkin("Light"); });
  EXPECT_EQ(stats.GetCurrentSkin(), &light);
  EXPECT_EQ(store.GetString("CurrentSkin"), "Light");

  // Held as a reference across the next two calls: it has to show the three stars without being
  // asked for again, and the later result of two must not clear the third.
  const Flags& firstLevel = stats.GetLevelStarsCollected(1);
  ExpectOneFlush("three stars", [&] { stats.UpdateLevelStarsCollected(1, 3); });
  ExpectOneFlush("then two", [&] { stats.UpdateLevelStarsCollected(1, 2); });
  EXPECT_EQ(firstLevel, (Flags{true, true, true})) << "flags are live and never cleared";
  ExpectOneFlush("no star", [&] { stats.UpdateLevelStarsCollected(2, 0); });
  ExpectOneFlush("negative stars", [&] { stats.UpdateLevelStarsCollected(2, -2); });
  EXPECT_EQ(stats.GetLevelStarsCollected(2), (Flags{false, false, false}));
  // Results above three fill the three flags and are otherwise ignored.
  ExpectOneFlush("more than three", [&] { stats.UpdateLevelStarsCollected(0, 7); });
  EXPECT_EQ(stats.GetLevelStarsCollected(0), (Flags{true, true, true}));
  EXPECT_EQ(store.GetString("LevelStarsCollected_1"), "111");
  EXPECT_EQ(store.GetString("LevelStarsCollected_2"), "000");

  // The score is overwritten without a comparison: 500 becomes 200. Keeping the better one is up
  // to the caller.
  ExpectOneFlush("best score", [&] { stats.UpdateLevelBestScore(2, 500); });
  ExpectOneFlush("a lower one is stored too", [&] { stats.UpdateLevelBestScore(2, 200); });
  EXPECT_EQ(stats.GetLevelBestScore(2), "200");
  EXPECT_EQ(store.GetInt("LevelBestScore_2"), 200);
  EXPECT_EQ(store.GetInt("Stars"), -5) << "every save writes every key";
  EXPECT_FALSE(store.hasPendingChanges());

  auto owned = stats.GetOwnedSkins();
  owned.clear();
  EXPECT_EQ(stats.GetOwnedSkins().size(), 2u) << "owned skins are handed out as a copy";
  // Unlike the owned skins, the available ones are handed out by reference, which the equal
  // addresses show.
  EXPECT_EQ(&stats.GetAvailableSkins(), &stats.availableSkins);
}

TEST_F(ProgressInMemory, CreditingStarsMarksThemCollectedInOneFlush) {
  GameRun run(&store, config);
  PlayerStatsManager& stats = *run.stats;
  stats.SetStars(10);

  // The credit is the earned stars, capped at three, less those already collected, and never below
  // zero. For level 0 that gives 2, then 0 for the same result, 0 for a worse one, and 3 - 2 = 1
  // for a full one, taking the balance from 10 to 13.
  ExpectOneFlush("first credit", [&] { EXPECT_EQ(stats.CreditLevelStars(0, 2), 2); });
  EXPECT_EQ(stats.GetStars(), 12);
  EXPECT_EQ(stats.GetLevelStarsCollected(0), (Flags{true, true, false}));
  EXPECT_EQ(store.GetInt("Stars"), 12);
  EXPECT_EQ(store.GetString("LevelStarsCollected_0"), "110");

  ExpectOneFlush("same result again", [&] { EXPECT_EQ(stats.CreditLevelStars(0, 2), 0); });
  ExpectOneFlush("fewer stars", [&] { EXPECT_EQ(stats.CreditLevelStars(0, 1), 0); });
  EXPECT_EQ(stats.GetStars(), 12);
  ExpectOneFlush("a better result", [&] { EXPECT_EQ(stats.CreditLevelStars(0, 3), 1); });
  EXPECT_EQ(stats.GetStars(), 13);
  // Nine earned on an untouched level count as three, so 13 becomes 16.
  ExpectOneFlush("more than three earned", [&] { EXPECT_EQ(stats.CreditLevelStars(1, 9), 3); });
  EXPECT_EQ(stats.GetStars(), 16);
  EXPECT_EQ(stats.GetLevelStarsCollected(1), (Flags{true, true, true}));
  // Calls that credit nothing still save once, like the other operations.
  ExpectOneFlush("nothing earned", [&] { EXPECT_EQ(stats.CreditLevelStars(2, 0), 0); });
  EXPECT_EQ(stats.GetStars(), 16);
  EXPECT_EQ(stats.GetLevelStarsCollected(2), (Flags{false, false, false}));
}

// A user action as the game meets it: inside a frame, calling as many
// operations as it needs. Whatever the action, its frame ends in one flush.
TEST_F(ProgressInMemory, TheOperationsOfOneFrameReachTheStoreInOneFlush) {
  GameRun run(&store, config);
  PlayerStatsManager& stats = *run.stats;
  stats.SetStars(10);
  // Runs its action inside the update of a frame. The exchange empties act before the call, so the
  // action happens in one frame and the following frames find nothing to do.
  struct Action : engine::Component {
    std::function<void()> act;
    void OnUpdate() override {
      if (act) std::exchange(act, nullptr)();
    }
  };
  Action& action = run.w.Create("Action").Attach<Action>();
  // Holds 1 where the store had unflushed changes at that step and 0 where it had none.
  std::vector<int> pendingAtEachStep;
  action.act = [&] {
    // 10 stars less Light's price of 3 make 7, and the star credited below brings the balance to
    // the 8 checked after the frame.
    stats.SetStars(stats.GetStars() - light.price);
    pendingAtEachStep.push_back(store.hasPendingChanges());
    stats.AddOwnedSkin("Light");
    stats.SetCurrentSkin("Light");
    stats.UpdateLevelBestScore(0, 120);
    stats.CreditLevelStars(0, 1);
    pendingAtEachStep.push_back(store.hasPendingChanges());
  };
  ExpectOneFlush("a purchase and a level's end in one frame", [&] { run.w.StepFrames(1); });
  EXPECT_EQ(pendingAtEachStep, (std::vector<int>{1, 1})) << "nothing is flushed before the frame ends";
  EXPECT_FALSE(store.hasPendingChanges());
  EXPECT_EQ(store.GetInt("Stars"), 8);
  EXPECT_EQ(store.GetString("OwnedSkins"), "Default,Light");
  EXPECT_EQ(store.GetString("CurrentSkin"), "Light");
  EXPECT_EQ(store.GetString("LevelStarsCollected_0"), "100");
  EXPECT_EQ(store.GetInt("LevelBestScore_0"), 120);
  // The one flush expected here belongs to SetStars, which runs outside a frame. If one of the
  // three idle frames flushed as well, the count would come out too high.
  ExpectOneFlush("an idle frame flushes nothing", [&] {
    run.w.StepFrames(3);
    stats.SetStars(1);
  });
}

TEST_F(PlayerProgress, AChangeWaitingForItsFrameEndIsFlushedWhenTheGameCloses) {
  PlayOnDisk([](PlayerStatsManager& stats, engine::testing::HeadlessWorld& w) {
    // Changes the balance once, during an update, so that the save is still waiting for the end of
    // the frame.
    struct Buy : engine::Component {
      PlayerStatsManager* stats = nullptr;
      void OnUpdate() override {
        if (stats) std::exchange(stats, nullptr)->SetStars(42);
      }
    };
    w.Create("Buyer").Attach<Buy>().stats = &stats;
    // Every object goes after the frame's updates and before its end.
    const engine::Subscription hook =
        w.world().AddStageHook(engine::FrameStage::Update, [&w] { w.world().DestroyAllObjects(); });
    // Within this step the balance changes, then the hook destroys every object, the progress
    // manager among them, before the flush at the frame's end is due. PlayOnDisk drops what was
    // not flushed, so finding 42 in the file means the manager flushed on its way out.
    w.StepFrames(1);
  });
  auto store = Open();
  EXPECT_EQ(store->GetInt("Stars"), 42);
}

TEST_F(ProgressInMemory, AValueOfTheWrongKindIsReportedBeforeTheNextSaveReplacesIt) {
  // The values are written directly into the store under the wrong kind, two texts for numbers and
  // two numbers for texts. "Stars" exists, if only as text, so this is not a first run.
  store.SetString("Stars", "abc");
  store.SetInt("OwnedSkins", 7);
  store.SetInt("LevelStarsCollected_1", 110);
  store.SetString("LevelBestScore_2", "lots");
  GameRun run(&store, config);
  const auto& log = run.w.log();
  // Each message names the key, what was found, what it reads as and what will happen to it, and
  // it has to be logged during loading, before the save below replaces the value.
  for (const char* warning :
       {"PlayerStatsManager: the stored \"Stars\" is the text \"abc\" where a number belongs; it reads as 0 and "
        "the next save replaces it",
        "PlayerStatsManager: the stored \"OwnedSkins\" is the number 7 where a text belongs; it reads as empty and "
        "the next save replaces it",
        "PlayerStatsManager: the stored \"LevelStarsCollected_1\" is the number 110 where a text belongs; it reads "
        "as empty and the next save replaces it",
        "PlayerStatsManager: the stored \"LevelBestScore_2\" is the text \"lots\" where a number belongs; it reads "
        "as 0 and the next save replaces it"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, warning)) << warning;
  EXPECT_EQ(run.stats->GetStars(), 0);

  // A single save of the balance writes all keys, and so puts the other three back to their proper
  // kinds as well.
  run.stats->SetStars(4);
  EXPECT_EQ(store.HoldsInt("Stars"), true);
  EXPECT_EQ(store.HoldsInt("OwnedSkins"), false);
  EXPECT_EQ(store.HoldsInt("LevelStarsCollected_1"), false);
  EXPECT_EQ(store.HoldsInt("LevelBestScore_2"), true);
}

TEST_F(ProgressInMemory, AFailedSaveShowsThePlayerANoticeOnceAndPlayGoesOn) {
  GameRun run(&store, config);
  PlayerStatsManager& stats = *run.stats;
  // Set after the run began, so the save of the first run still succeeds and no notice is up yet.
  store.failFlushes(true);
  // Counts the root objects that carry the notice, so two banners at once would give 2.
  auto notices = [&] {
    int n = 0;
    for (engine::SceneObject* root : run.w.world().AllRoots()) n += root->Find<Global::SaveFailureNotice>() != nullptr;
    return n;
  };
  EXPECT_EQ(notices(), 0);
  stats.SetStars(3);
  EXPECT_EQ(notices(), 1);
  EXPECT_TRUE(run.w.log().Contains(engine::LogLevel::Error, "Key-value store flush failed: memory store set to fail"));
  // This save fails too, but must not put up a second banner.
  stats.AddOwnedSkin("Light");
  run.w.StepSeconds(1.0);
  EXPECT_EQ(notices(), 1) << "the player is told once";
  EXPECT_EQ(stats.GetStars(), 3) << "the progress lives on in memory";

  // One second has passed already, so this takes the notice past its full time.
  run.w.StepSeconds(Global::SaveFailureNotice::kSeconds);
  EXPECT_EQ(notices(), 0) << "the notice goes after a few seconds";
  store.failFlushes(false);
  // Light was added while saving failed and lived in memory alone. The save made here writes the
  // whole state, so it brings that skin along.
  stats.SetCurrentSkin("Light");
  EXPECT_EQ(store.GetString("OwnedSkins"), "Default,Light");
  EXPECT_FALSE(store.hasPendingChanges()) << "the next save that works catches up";
  // The two failures are those of SetStars and AddOwnedSkin. The frames stepped in between did not
  // try the flush again.
  EXPECT_EQ(store.failedFlushCount(), 2);
}

TEST_F(PlayerProgress, CreditedStarsAndTheirFlagsReachTheDiskTogether) {
  Seed([](engine::KeyValueStore& s) {
    s.SetInt("Stars", 2);
    s.SetString("OwnedSkins", "Default");
    // Starts with the second and third star collected and the first one not.
    s.SetString("LevelStarsCollected_1", "011");
  });
  PlayOnDisk([](PlayerStatsManager& stats, engine::testing::HeadlessWorld&) {
    // Two flags already set count as two stars collected, wherever they are.
    EXPECT_EQ(stats.CreditLevelStars(1, 3), 1);
  });
  auto store = Open();
  EXPECT_EQ(store->GetInt("Stars"), 3);
  EXPECT_EQ(store->GetString("LevelStarsCollected_1"), "111");
}

TEST_F(ProgressInMemory, LevelQueriesFollowTheLevelSet) {
  const LevelComposition outsider = Level(1, 2, 3);
  // level0 appears at indices 0 and 2, to see which index a repeated record gets.
  const LevelSet repeating{{&level0, &level1, &level0}};
  config.levels = &repeating;
  GameRun run(&store, config);
  PlayerStatsManager& stats = *run.stats;

  struct Case {
    int stars;
    std::string toReach;
  };
  // The argument is the number of stars held, and the answer is the score needed for the next one.
  // Level 1 asks for 150, 250 and 350, so holding one star gives "250"; with all three held, or a
  // negative count, there is nothing to reach and the text is "0".
  for (const Case& c : std::vector<Case>{{0, "150"}, {1, "250"}, {2, "350"}, {3, "0"}, {-1, "0"}})
    EXPECT_EQ(stats.GetLevelScoreToReach(1, c.stars), c.toReach) << c.stars << " stars";
  EXPECT_EQ(stats.GetLevelByIndex(1), &level1);

  EXPECT_EQ(stats.GetCurrentLevelIndex(), -1) << "no level chosen";
  stats.currentLevelToPlay = &level1;
  EXPECT_EQ(stats.GetCurrentLevelIndex(), 1);
  stats.currentLevelToPlay = &level0;
  EXPECT_EQ(stats.GetCurrentLevelIndex(), 0) << "the first entry that is the same record";
  // A level is found by its address in the set, so a record that is not in it has no index.
  stats.currentLevelToPlay = &outsider;
  EXPECT_EQ(stats.GetCurrentLevelIndex(), -1);
}

// A level missing from the set has no index; the results panel would pass -1
// straight through. Nothing may read or write outside the progress arrays,
// and no star may be credited for such a level.
TEST_F(ProgressInMemory, ALevelOutsideTheSetReadsAsUnplayedAndChangesNothing) {
  const LevelComposition outsider = Level(1, 2, 3);
  config.stars = 4;
  GameRun run(&store, config);
  PlayerStatsManager& stats = *run.stats;
  stats.currentLevelToPlay = &outsider;
  const int idx = stats.GetCurrentLevelIndex();
  ASSERT_EQ(idx, -1);
  // Taken once the first-run save is done, so the check at the end shows that none of the calls
  // below saved.
  const int flushes = store.flushCount();

  EXPECT_EQ(stats.GetLevelStarsCollected(idx), (Flags{false, false, false}));
  EXPECT_EQ(stats.GetLevelBestScore(idx), "0");
  EXPECT_EQ(stats.GetLevelScoreToReach(idx, 0), "0");
  EXPECT_EQ(stats.GetLevelByIndex(idx), nullptr);
  // Index 3 is one past the last of the three levels, the other edge to guard besides -1.
  EXPECT_EQ(stats.GetLevelByIndex(3), nullptr);
  // Had the index been accepted, this would have paid 3 stars for a level without flags to mark,
  // and could have done so again and again.
  EXPECT_EQ(stats.CreditLevelStars(idx, 3), 0);
  stats.UpdateLevelStarsCollected(idx, 3);
  stats.UpdateLevelBestScore(idx, 900);
  stats.UpdateLevelStarsCollected(3, 3);
  stats.UpdateLevelBestScore(3, 900);

  EXPECT_EQ(stats.GetStars(), 4);
  EXPECT_EQ(stats.GetLevelStarsCollected(idx), (Flags{false, false, false}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stats.GetLevelStarsCollected(i), (Flags{false, false, false}));
    EXPECT_EQ(stats.GetLevelBestScore(i), "0");
  }
  EXPECT_EQ(store.flushCount(), flushes) << "nothing changed, nothing saved";
  // A refused index is logged and not passed over in silence, and the message names the index for
  // -1 and 3 alike.
  EXPECT_TRUE(run.w.log().Contains(engine::LogLevel::Warning, kIndexWarning));
  EXPECT_TRUE(
      run.w.log().Contains(engine::LogLevel::Warning, "PlayerStatsManager: level index 3 is not in the level set"));
}

TEST_F(ProgressInMemory, WithoutALevelSetOnlyTheSkinsAndBalanceAreKept) {
  // With no set there is no level count, so no level keys are written and index 0 is as unknown as
  // -1.
  config.levels = nullptr;
  GameRun run(&store, config);
  PlayerStatsManager& stats = *run.stats;
  EXPECT_EQ(store.GetString("OwnedSkins"), "Default");
  EXPECT_FALSE(store.HasKey("LevelStarsCollected_0"));
  EXPECT_EQ(stats.GetLevelByIndex(0), nullptr);
  EXPECT_EQ(stats.GetLevelScoreToReach(0, 0), "0");
  // No flags exist to record the stars, so none are credited and the balance stays at 0.
  EXPECT_EQ(stats.CreditLevelStars(0, 3), 0);
  EXPECT_EQ(stats.GetStars(), 0);
}

TEST_F(ProgressInMemory, WithoutAStoreProgressLivesInMemory) {
  config.stars = 2;
  // Without the service the manager warns once it is created and then works on its in-memory
  // state: 2 configured stars and 2 credited make 4.
  GameRun run(nullptr, config);
  PlayerStatsManager& stats = *run.stats;
  EXPECT_TRUE(run.w.log().Contains(engine::LogLevel::Warning,
                                   "PlayerStatsManager: no key-value store, progress is kept in memory only"));
  EXPECT_EQ(stats.GetCurrentSkin(), &PlayerStatsManager::BuiltInDefaultSkin());
  EXPECT_EQ(stats.CreditLevelStars(0, 2), 2);
  stats.AddOwnedSkin("Ocean");
  EXPECT_EQ(stats.GetStars(), 4);
  EXPECT_EQ(stats.GetLevelStarsCollected(0), (Flags{true, true, false}));
  // The built-in skin and Ocean.
  EXPECT_EQ(stats.GetOwnedSkins().size(), 2u);
}

TEST_F(ProgressInMemory, ASecondCopyDestroysItsObjectWithoutTouchingTheStore) {
  config.stars = 3;
  GameRun run(&store, config);
  PlayerStatsManager& first = *run.stats;
  engine::testing::HeadlessWorld& w = run.w;
  EXPECT_EQ(PlayerStatsManager::instance.get(), &first);
  // The first manager moves its object to the persistent scene, which keeps it when the scene it
  // was made in is unloaded.
  EXPECT_EQ(first.object().scene(), &w.world().persistentScene());

  Config other = config;
  // The copy is configured differently from the first, so if it took over or saved, the stars
  // would read 99 and the offered skins would be gone.
  other.stars = 99;
  other.availableSkins = {};
  // The returned reference is left unused, because the copy has its own object destroyed.
  AddStats(w.world(), other, "Copy in the same scene");
  // The second copy comes from a scene load, with a third balance that must not turn up either.
  w.scenes().Add("Menu", [&](engine::World& world, engine::Scene&) {
    world.CreateObject("Copy in a later scene").Attach<PlayerStatsManager>().stars = 77;
    return true;
  });
  auto load = w.world().BeginLoadScene("Menu");
  ASSERT_TRUE(load);
  // Loading takes several frames. The limit of 100 keeps a load that never completes from hanging
  // the test.
  for (int frame = 0; frame < 100 && !load->isDone(); ++frame) w.StepFrames(1);
  // Gives the copies one more frame to disappear before they are looked for.
  w.StepFrames(1);

  EXPECT_EQ(w.world().Find("Copy in the same scene"), nullptr);
  EXPECT_EQ(w.world().Find("Copy in a later scene"), nullptr);
  EXPECT_EQ(PlayerStatsManager::instance.get(), &first);
  EXPECT_EQ(store.flushCount(), 1) << "only the instance's first-run save";
  EXPECT_EQ(store.GetInt("Stars"), 3);
  EXPECT_EQ(first.GetStars(), 3);
}

TEST_F(PlayerProgress, TheInstanceAndItsProgressSurviveASceneUnload) {
  PlayOnDisk([&](PlayerStatsManager& stats, engine::testing::HeadlessWorld& w) {
    // Chosen before the change of scenes, to see that the choice outlasts it.
    stats.currentLevelToPlay = &level2;
    stats.CreditLevelStars(2, 1);
    w.scenes().Add("Game", [](engine::World&, engine::Scene&) { return true; });
    auto load = w.world().BeginLoadScene("Game");
    ASSERT_TRUE(load);
    for (int frame = 0; frame < 100 && !load->isDone(); ++frame) w.StepFrames(1);
    // The new scene has to become the active one before the old one is unloaded, so that the world
    // is not left without an active scene.
    ASSERT_TRUE(w.world().MakeSceneActive(*w.world().FindScene("Game")));
    auto unload = w.world().BeginUnloadScene("Test");
    ASSERT_TRUE(unload);
    for (int frame = 0; frame < 100 && !unload->isDone(); ++frame) w.StepFrames(1);
    // Makes sure that the first scene is really gone; otherwise the checks below would prove
    // nothing.
    ASSERT_EQ(w.world().FindScene("Test"), nullptr);

    ASSERT_EQ(PlayerStatsManager::instance.get(), &stats);
    EXPECT_NE(w.world().Find("Progress"), nullptr);
    EXPECT_EQ(stats.currentLevelToPlay, &level2);
    EXPECT_EQ(stats.GetCurrentLevelIndex(), 2);
    EXPECT_EQ(stats.GetStars(), 1);
    EXPECT_EQ(stats.GetLevelStarsCollected(2), (Flags{true, false, false}));
  });
  // The pointer is empty once the manager is destroyed, and that lets the next run's manager
  // become the instance and not remove itself as a copy.
  EXPECT_FALSE(PlayerStatsManager::instance) << "gone with its world";
  // A later start claims the empty slot and finds the progress on disk.
  PlayOnDisk([&](PlayerStatsManager& stats, engine::testing::HeadlessWorld&) {
    EXPECT_EQ(PlayerStatsManager::instance.get(), &stats);
    EXPECT_EQ(stats.GetStars(), 1);
    EXPECT_EQ(stats.currentLevelToPlay, nullptr) << "the chosen level is not persisted";
  });
}

// Whether a save-failure banner is up in the world.
bool NoticeShown(engine::World& world) {
  for (engine::SceneObject* root : world.AllRoots())
    if (root->Find<Global::SaveFailureNotice>() != nullptr) return true;
  return false;
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  // rfind with a start position of 0 can match only at the beginning of the name, which makes it a
  // test for the prefix. Subfolders are not searched.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

TEST_F(PlayerProgress, AStoreWithProgressButNoBalanceIsKeptAsideBeforeTheFirstRunSave) {
  // Four keys and no balance: the manager takes this for a first run, and its defaults would
  // overwrite all four.
  Seed([](engine::KeyValueStore& s) {
    s.SetString("OwnedSkins", "Default,Light");
    s.SetString("CurrentSkin", "Light");
    s.SetString("LevelStarsCollected_0", "111");
    s.SetInt("LevelBestScore_0", 420);
  });
  std::string warning;
  PlayOnDisk([&](PlayerStatsManager& stats, engine::testing::HeadlessWorld& w) {
    // The outcome of a first run stays: the defaults, saved.
    EXPECT_EQ(stats.GetOwnedSkins(), std::vector<const SkinScheme*>{&PlayerStatsManager::BuiltInDefaultSkin()});
    EXPECT_EQ(stats.GetLevelBestScore(0), "0");
    // Keeps the last warning of the run; the text is compared below, once the name of the copy is
    // known.
    for (const engine::LogRecord& r : w.log().records())
      if (r.level == engine::LogLevel::Warning) warning = r.message;
  });
  const std::vector<fs::path> aside = FilesStartingWith(dir.path(), "progress.sqlite.damaged-");
  // Exactly one copy must be made, and its name goes into the expected warning.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(warning,
            "PlayerStatsManager: the store holds 4 keys but no \"Stars\", so it is taken as a first run; a "
            "copy of it as it was is kept at " +
                aside[0].string());
  {
    // The copy must hold the values from before the first-run save, and still no balance. The
    // block closes it again before the file is removed further down.
    auto copy = engine::SqliteKeyValueStore::Open(aside[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetString("OwnedSkins"), "Default,Light");
    EXPECT_EQ(copy->GetInt("LevelBestScore_0"), 420);
    EXPECT_FALSE(copy->HasKey("Stars"));
  }
  auto store = Open();
  EXPECT_EQ(store->GetString("OwnedSkins"), "Default");
  EXPECT_EQ(store->GetInt("LevelBestScore_0"), 0);

  // An empty store is a plain first run: nothing to keep.
  fs::remove(file);
  // Removes the copy as well, so that the search at the end finds nothing but what the next run
  // leaves.
  fs::remove(aside[0]);
  PlayOnDisk([](PlayerStatsManager&, engine::testing::HeadlessWorld& w) {
    // On an empty store the run may log nothing at all, at whatever level; each record is a
    // failure of its own.
    for (const engine::LogRecord& r : w.log().records()) ADD_FAILURE() << r.message;
  });
  EXPECT_TRUE(FilesStartingWith(dir.path(), "progress.sqlite.damaged-").empty());
}

TEST_F(ProgressInMemory, ABalanceAtTheTopOfItsRangeStaysThereAndOddStoredNumbersAreReported) {
  constexpr int kTop = std::numeric_limits<int>::max();
  // One below the largest int, so crediting three stars would overflow if the sum were not held at
  // the top.
  store.SetInt("Stars", kTop - 1);
  store.SetString("OwnedSkins", "Default");
  store.SetString("CurrentSkin", "Default");
  store.SetInt("LevelBestScore_0", 50);
  store.SetInt("LevelBestScore_1", -7);
  {
    GameRun run(&store, config);
    // A very large balance is not negative and must not be reported as such.
    EXPECT_FALSE(run.w.log().Contains(engine::LogLevel::Warning,
                                      "PlayerStatsManager: the stored balance is negative (2147483646); it is kept as "
                                      "it is"));
    EXPECT_TRUE(run.w.log().Contains(engine::LogLevel::Warning,
                                     "PlayerStatsManager: the stored best score of level 1 is negative (-7); it is "
                                     "kept as it is"));
    // The credit is still reported as 3 and all three flags are set, although the balance could
    // rise by just 1.
    EXPECT_EQ(run.stats->CreditLevelStars(2, 3), 3);
    EXPECT_EQ(run.stats->GetStars(), kTop);
    EXPECT_EQ(store.GetInt("Stars"), kTop);
    EXPECT_EQ(store.GetString("LevelStarsCollected_2"), "111");
  }
  // The block above ended the first run, so this write cannot be overwritten by it, and the next
  // manager finds the instance slot free.
  store.SetInt("Stars", -5);
  GameRun again(&store, config);
  EXPECT_TRUE(again.w.log().Contains(engine::LogLevel::Warning,
                                     "PlayerStatsManager: the stored balance is negative (-5); it is kept as it is"));
}

TEST_F(PlayerProgress, AFolderDeletedWhileTheGameRunsIsMadeAgainWithTheWholeProgress) {
  const fs::path folder = dir.path() / "saves";
  // Points the helpers to a folder of its own, so that it can be deleted without touching the rest
  // of the temporary directory.
  file = folder / "progress.sqlite";
  Seed([](engine::KeyValueStore& s) {
    s.SetInt("Stars", 9);
    s.SetString("OwnedSkins", "Default");
    s.SetString("CurrentSkin", "Default");
    s.SetString("LevelStarsCollected_0", "110");
    s.SetInt("LevelBestScore_0", 250);
  });
  PlayOnDisk([&](PlayerStatsManager& stats, engine::testing::HeadlessWorld& w) {
    // Removes the folder while the store has its file open. The next save has to notice this,
    // since writing on to the removed file would lose the progress.
    fs::remove_all(folder);
    // 9 stars less Light's price of 3 leave the 6 that are read back below.
    EXPECT_TRUE(stats.PurchaseSkin("Light"));
    EXPECT_FALSE(NoticeShown(w.world()));
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning,
                                 "Key-value store " + file.string() +
                                     " is no longer in its folder (deleted or replaced while the game ran); the whole "
                                     "progress is written into a new one there"));
  });
  auto store = Open();
  EXPECT_EQ(store->GetInt("Stars"), 6);
  EXPECT_EQ(store->GetString("OwnedSkins"), "Default,Light");
  EXPECT_EQ(store->GetString("LevelStarsCollected_0"), "110") << "what was saved before the deletion is there too";
  // Neither this score nor the flags changed in the run, so a new file with just the latest
  // changes would lack them.
  EXPECT_EQ(store->GetInt("LevelBestScore_0"), 250);
}

TEST_F(PlayerProgress, AFolderThatCannotBeMadeAgainShowsTheNotice) {
  const fs::path folder = dir.path() / "saves";
  file = folder / "progress.sqlite";
  Seed([](engine::KeyValueStore& s) {
    s.SetInt("Stars", 9);
    s.SetString("OwnedSkins", "Default");
    s.SetString("CurrentSkin", "Default");
  });
  // Opened here and not through PlayOnDisk, because the failed flushes and pending changes of the
  // store itself are checked at the end.
  auto store = Open();
  ASSERT_TRUE(store);
  GameRun run(store.get(), config);
  // Deleted, and a plain file now where the folder was: no folder can be made there.
  fs::remove_all(folder);
  // The stream is a temporary and closes at the end of the statement, so the text is in the file
  // before the purchase tries to save.
  std::ofstream(folder) << "in the way";
  // The purchase counts as done in memory even though its save fails; the notice tells the player
  // about the save.
  EXPECT_TRUE(run.stats->PurchaseSkin("Light"));
  EXPECT_TRUE(NoticeShown(run.w.world()));
  EXPECT_EQ(store->failedFlushCount(), 1);
  // The change stays pending, so a later flush could still write it.
  EXPECT_TRUE(store->hasPendingChanges());
  // "in the way" is 10 characters long.
  EXPECT_EQ(fs::file_size(folder), 10u) << "the file in the way is left as it is";
}

TEST_F(ProgressInMemory, AStoreThatCanNeverSaveShowsTheNoticeAtOnce) {
  // Declared before the run, so it outlives the manager that uses it.
  engine::UnsavedKeyValueStore unsaved("a read-only folder");
  GameRun run(&unsaved, config);
  // The test changes nothing itself: creating the manager on this store is enough to bring up the
  // notice.
  EXPECT_TRUE(NoticeShown(run.w.world()));
}

}  // namespace
