/*
 * Plays short levels to their end in a headless world and checks what the results panel shows,
 * which sound plays and what reaches the progress store. A Run wires up the store, sound player
 * and progress component, then builds the level scene; Play sets the score and steps frames until
 * game over, and Seen copies out the result. Tests about lasting progress reopen one SQLite file,
 * while those about flushes use a store in memory. The store and the level records must outlive
 * the Run, which holds only pointers to them. The last test checks panel layout alone, without
 * playing a level.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/core/log_sinks.h"
#include "engine/core/world.h"
#include "engine/platform/memory_key_value_store.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/level/GameManager.h"
#include "game/level/ResultsCanvas.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/SoundCollection.h"
#include "game/shell/SoundManager.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SceneObject;
using Game::GameManager;
using Game::ResultsCanvas;
using Flags = Global::PlayerStatsManager::StarFlags;

// Borrowed pointers into a level scene; the world owns the objects, so these are good only while
// it lives. Index 0 of stars is star 1.
struct ResultsPanel {
  GameManager* manager = nullptr;
  SceneObject* gameOverPanel = nullptr;
  engine::Text* title = nullptr;
  std::array<engine::Image*, 3> stars{};
  engine::Text* score = nullptr;
};

// A level scene reduced to what the results rely on: the controller, its
// panels and time bar, and the results panel under the game-over panel.
ResultsPanel BuildLevelWithResults(engine::World& world, const engine::Sprite& grey, const engine::Sprite& yellow) {
  ResultsPanel out;
  // The batch stays open until the function returns, so the time bar, star sprites and hierarchy
  // are all in place before it closes.
  engine::World::CreationBatch batch(world);
  out.manager = &world.CreateObject("Managers").Attach<GameManager>();
  world.CreateObject("PausePanel").tag("CanvasPause");
  SceneObject& play = world.CreateObject("PlayPanel");
  play.tag("CanvasPlay");
  SceneObject& bar = world.CreateObject("TimeBar", &play);
  bar.Attach<engine::Image>();
  out.manager->TimeSlider = &bar;
  world.CreateObject("TutorialPanel").tag("CanvasTutorial");

  out.gameOverPanel = &world.CreateObject("GameOverPanel");
  out.gameOverPanel->tag("CanvasGameOver");
  SceneObject& results = world.CreateObject("Results", out.gameOverPanel);
  // Order of creation matters: Frame has to be the first child of Results, and its own children
  // have to be the title at 0, stars 1 to 3 at 1 to 3 and the score at 4, because the panel is
  // checked by child position, not by name.
  SceneObject& frame = world.CreateObject("Frame", &results);
  out.title = &world.CreateObject("Title", &frame).Attach<engine::Text>();
  for (std::size_t i = 0; i < 3; ++i)
    out.stars[i] = &world.CreateObject("Star" + std::to_string(i + 1), &frame).Attach<engine::Image>();
  out.score = &world.CreateObject("Score", &frame).Attach<engine::Text>();
  auto& canvas = world.CreateObject("ResultsCanvas", &results).Attach<ResultsCanvas>();
  canvas.starGrey = &grey;
  canvas.starYellow = &yellow;
  return out;
}

// Sets the sound player's table as content does, through its fields.
struct CollectionSetter {
  const SoundCollection* collection;
  template <class F>
  void operator()(const char*, F& field) {
    // The choice is by type and the field's name is ignored. Fields of other types are skipped at
    // compile time, so this one visitor can pass over the whole field list.
    if constexpr (std::is_same_v<F, const SoundCollection*>) field = collection;
  }
};

// What one level run left on screen and in the speakers.
struct Outcome {
  std::string title;
  std::string score;
  std::vector<std::string> stars;  // sprite names
  std::vector<std::string> sounds;
};

class Results : public ::testing::Test {
protected:
  // Records are linked by address, which is settled by now because members are initialised before
  // this body runs. The clips and sound assets live in the fixture and so outlast each Run that
  // plays them.
  Results() {
    victorySound.soundType = Global::Sound::END_LEVEL_VICTORY;
    victorySound.soundClip = &victoryClip;
    defeatSound.soundType = Global::Sound::END_LEVEL_DEFEAT;
    defeatSound.soundClip = &defeatClip;
    sounds.soundClips = {&victorySound, &defeatSound};
  }
  // One run of the game in its own world: the progress store on `store`,
  // the sound player, and a level scene; `toPlay` is the level chosen.
  struct Run {
    Run(Results& t, engine::KeyValueStore* store, const LevelComposition* toPlay) {
      // The store is registered before the progress component is attached, and the progress
      // component exists before the level scene is built, so each can find what it relies on.
      if (store) w.world().SetService<engine::KeyValueStore>(store);
      {
        engine::World::CreationBatch batch(w.world());
        w.audio();
        SceneObject& player = w.Create("SoundPlayer");
        player.Attach<engine::AudioSource>();
        CollectionSetter set{&t.sounds};
        player.Attach<Global::SoundManager>().Fields(set);
        stats = &w.Create("Progress").Attach<Global::PlayerStatsManager>();
        stats->levels = &t.levels;
      }
      // Set before the scene is built, so the results panel already has its level when the scene
      // loads. Null stands for no level chosen.
      stats->currentLevelToPlay = toPlay;
      panel = BuildLevelWithResults(w.world(), t.grey, t.yellow);
    }

    // Plays the level to its end with `score` made along the way.
    Outcome Play(int score) {
      w.StepFrames(1);
      panel.manager->score = score;
      // The cap of 20 frames turns a level that does not end into a failed expectation instead of
      // an endless loop.
      for (int i = 0; i < 20 && !panel.manager->gameOver(); ++i) w.StepFrames(1);
      EXPECT_TRUE(panel.manager->gameOver());
      return Seen();
    }
    Outcome Seen() {
      Outcome o{panel.title->text, panel.score->text, {}, {}};
      // A star without a sprite is reported as "none", which keeps a panel that has not been
      // graded apart from one graded with grey stars.
      for (engine::Image* star : panel.stars) o.stars.push_back(star->sprite ? star->sprite->name : "none");
      for (const auto& played : w.audioHistory().history()) o.sounds.push_back(played.clip);
      return o;
    }

    engine::testing::HeadlessWorld w{1, 0.25};
    Global::PlayerStatsManager* stats = nullptr;
    ResultsPanel panel;
  };

  // Every call opens the same file, so progress carries over from one store to the next within a
  // test. EXPECT is used because ASSERT cannot return from a function with a result; the caller
  // gets the null and must check it.
  std::unique_ptr<engine::SqliteKeyValueStore> Open() {
    auto store = engine::SqliteKeyValueStore::Open(dir / "progress.sqlite");
    EXPECT_NE(store, nullptr);
    return store;
  }

  engine::testing::TempDir dir{"results"};
  engine::Sprite grey{nullptr, {}, "grey"};
  engine::Sprite yellow{nullptr, {}, "yellow"};
  engine::AudioClip victoryClip{"level_victory", 1.0f};
  engine::AudioClip defeatClip{"level_defeat", 1.0f};
  SoundAsset victorySound;
  SoundAsset defeatSound;
  SoundCollection sounds;
  // Sits at index 0 of the set, with `level` at index 1. Its thresholds are so low that grading
  // against it by mistake would give all three stars even for a score of 99.
  LevelComposition other = Thresholds(10, 20, 30);
  LevelComposition level = Thresholds(100, 200, 300);
  LevelSet levels{{&other, &level}};

  static LevelComposition Thresholds(int star1, int star2, int star3) {
    LevelComposition l;
    l.TimeBeforeEnd = 0.5f;
    l.scoreForStar1 = star1;
    l.scoreForStar2 = star2;
    l.scoreForStar3 = star3;
    return l;
  }
};

// The title follows newly earned stars, not the score. 250 passes 100 and 200 for two stars; 350
// then adds only the third, making the balance 3 and not 5. 150 still shows one yellow star for
// this run, but that star is already owned, so the title is a defeat and the best score stays 350.
// 99 falls one short of the first threshold.
TEST_F(Results, RunsOnOneLevelGradeAwardAndKeepTheBestScoreOnDisk) {
  struct Case {
    int score;
    const char* title;
    const char* sound;
    int stars;  // balance after the run
    int best;
    Flags flags;
    std::vector<std::string> images;
  };
  // Each run opens the store the last one closed.
  const std::vector<Case> runs = {
      {250, "Victory !", "level_victory", 2, 250, {true, true, false}, {"yellow", "yellow", "grey"}},
      {350, "Victory !", "level_victory", 3, 350, {true, true, true}, {"yellow", "yellow", "yellow"}},
      {150, "Defeat...", "level_defeat", 3, 350, {true, true, true}, {"yellow", "grey", "grey"}},
      {350, "Defeat...", "level_defeat", 3, 350, {true, true, true}, {"yellow", "yellow", "yellow"}},
      {99, "Defeat...", "level_defeat", 3, 350, {true, true, true}, {"grey", "grey", "grey"}},
  };
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Case& c = runs[r];
    SCOPED_TRACE("run " + std::to_string(r) + " scoring " + std::to_string(c.score));
    // Declared before the Run so that it is destroyed after it; the file is closed again before
    // the next pass opens it.
    auto store = Open();
    ASSERT_NE(store, nullptr);
    Run run(*this, store.get(), &level);
    const Outcome seen = run.Play(c.score);

    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.score, "Score: " + std::to_string(c.score));
    EXPECT_EQ(seen.stars, c.images);
    EXPECT_EQ(seen.sounds, std::vector<std::string>{c.sound});
    EXPECT_TRUE(run.w.log().Contains(LogLevel::Info, "Final Score: " + std::to_string(c.score)));
    EXPECT_EQ(run.stats->GetStars(), c.stars);
    EXPECT_EQ(run.stats->GetLevelBestScore(1), std::to_string(c.best));
    EXPECT_EQ(run.stats->GetLevelStarsCollected(1), c.flags);
    EXPECT_EQ(run.stats->GetLevelStarsCollected(0), (Flags{false, false, false}));
    // Asked while the store is still open, so the saving was done by the level's end and not by
    // closing the store.
    EXPECT_FALSE(store->hasPendingChanges());
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Stars"), 3);
  EXPECT_EQ(store->GetString("LevelStarsCollected_1"), "111");
  EXPECT_EQ(store->GetInt("LevelBestScore_1"), 350);
}

// A score of exactly 200 meets the second threshold, so thresholds are inclusive. The second run
// earns nothing new: the balance stays 2, not 4, and the title is a defeat although the stars
// light up again.
TEST_F(Results, TheSameStarsEarnedTwiceAreCreditedOnce) {
  for (int r = 0; r < 2; ++r) {
    auto store = Open();
    Run run(*this, store.get(), &level);
    const Outcome seen = run.Play(200);
    EXPECT_EQ(seen.title, r == 0 ? "Victory !" : "Defeat...");
    EXPECT_EQ(seen.stars, (std::vector<std::string>{"yellow", "yellow", "grey"}));
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Stars"), 2);
  EXPECT_EQ(store->GetString("LevelStarsCollected_1"), "110");
  EXPECT_EQ(store->GetInt("LevelBestScore_1"), 200);
}

TEST_F(Results, ALevelsEndReachesTheStoreInOneFlush) {
  // The new best score, the balance and the star flags change together: a
  // flush that held some of them and not the others would be a lost star.
  engine::MemoryKeyValueStore store;
  Run run(*this, &store, &level);
  // One frame runs before the count is taken, so a flush made while the scene loads is not charged
  // to the level's end.
  run.w.StepFrames(1);
  const int before = store.flushCount();
  const Outcome seen = run.Play(300);

  EXPECT_EQ(seen.title, "Victory !");
  EXPECT_EQ(store.flushCount(), before + 1);
  EXPECT_FALSE(store.hasPendingChanges());
  EXPECT_EQ(store.GetInt("Stars"), 3);
  EXPECT_EQ(store.GetString("LevelStarsCollected_1"), "111");
  EXPECT_EQ(store.GetInt("LevelBestScore_1"), 300);
}

TEST_F(Results, WhileTheLevelRunsThePanelOnlyShowsTheScore) {
  // A first threshold of 0 is met by the score of 0 the panel sees when the
  // scene loads; nothing may be awarded before the level is played.
  LevelComposition easy = Thresholds(0, 200, 300);
  LevelSet easySet{{&easy}};
  // The progress component points at the fixture's set, so replacing its contents puts `easy` at
  // index 0, where the star flags are read below.
  levels = easySet;
  engine::MemoryKeyValueStore store;
  Run run(*this, &store, &easy);
  run.panel.manager->score = 0;
  // Hiding and showing the panel makes it appear again in the middle of the level, which must
  // refresh the score without grading.
  run.panel.gameOverPanel->active(false);
  run.panel.gameOverPanel->active(true);

  Outcome shown = run.Seen();
  EXPECT_EQ(shown.score, "Score: 0");
  EXPECT_EQ(shown.title, "");
  EXPECT_EQ(shown.stars, (std::vector<std::string>{"none", "none", "none"}));
  EXPECT_TRUE(shown.sounds.empty());
  EXPECT_EQ(run.stats->GetStars(), 0);
  EXPECT_EQ(run.stats->GetLevelStarsCollected(0), (Flags{false, false, false}));

  const Outcome ended = run.Play(0);
  EXPECT_EQ(ended.title, "Victory !");
  EXPECT_EQ(ended.stars, (std::vector<std::string>{"yellow", "grey", "grey"}));
  EXPECT_EQ(run.stats->GetStars(), 1);
  EXPECT_EQ(run.stats->GetLevelStarsCollected(0), (Flags{true, false, false}));
}

// The stray level has the same thresholds as `level`, yet it is not recorded: membership in the
// set goes by the object's identity, not by its values.
TEST_F(Results, ALevelOutsideTheLevelSetIsGradedButNotRecorded) {
  LevelComposition stray = Thresholds(100, 200, 300);
  engine::MemoryKeyValueStore store;
  Run run(*this, &store, &stray);
  run.w.StepFrames(1);
  const int flushes = store.flushCount();
  const Outcome seen = run.Play(250);

  EXPECT_EQ(seen.title, "Victory !");
  EXPECT_EQ(seen.stars, (std::vector<std::string>{"yellow", "yellow", "grey"}));
  EXPECT_TRUE(run.w.log().Contains(
      LogLevel::Warning,
      "ResultsCanvas: the level played is not in the level set; its best score and stars are not recorded"));
  // The panel has to stop before asking the progress component about an index of -1, so only its
  // own warning may appear.
  EXPECT_FALSE(run.w.log().Contains(LogLevel::Warning, "PlayerStatsManager: level index -1 is not in the level set"));
  EXPECT_EQ(store.flushCount(), flushes);
  EXPECT_EQ(run.stats->GetStars(), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(run.stats->GetLevelStarsCollected(i), (Flags{false, false, false}));
    EXPECT_EQ(run.stats->GetLevelBestScore(i), "0");
  }
}

TEST_F(Results, WithoutAChosenLevelNothingIsGradedOrRecorded) {
  struct Case {
    bool progress;
    const char* warning;
  };
  for (const Case& c : {Case{false, "PlayerStatsManager instance is null!"},
                        Case{true, "PlayerStatsManager.instance.currentLevelToPlay is null!"}}) {
    SCOPED_TRACE(c.warning);
    engine::MemoryKeyValueStore store;
    Run run(*this, &store, nullptr);
    // DestroyNow removes the component before any frame runs. run.stats dangles from here on in
    // that case, which is why the checks below do not touch it.
    if (!c.progress) run.w.world().DestroyNow(run.stats->object());
    // Cleared so that the warning checked below has to come from the level's end and not from
    // loading the scene.
    run.w.log().Clear();
    // With no chosen level to supply a duration, the time left is set on the manager directly.
    run.panel.manager->timeBeforeEnd = 0.25f;
    const int flushes = store.flushCount();
    const Outcome seen = run.Play(500);

    EXPECT_TRUE(run.w.log().Contains(LogLevel::Warning, c.warning));
    EXPECT_TRUE(run.w.log().Contains(LogLevel::Info, "Final Score: 500"));
    EXPECT_EQ(seen.score, "Score: 500");
    EXPECT_EQ(seen.title, "");
    EXPECT_EQ(seen.stars, (std::vector<std::string>{"grey", "grey", "grey"}));
    EXPECT_TRUE(seen.sounds.empty());
    EXPECT_EQ(store.flushCount(), flushes);
  }
}

TEST(ResultsFrame, APanelWhoseFrameLacksALabelOrAStarIsRefused) {
  struct Case {
    int dropChild;  // -1 keeps the whole frame
    std::string error;
  };
  const std::vector<Case> cases = {
      {-1, ""},
      {0, "child 0 of the results frame \"Frame\" must be the title Text"},
      {2, "child 2 of the results frame \"Frame\" must be the Image of star 2"},
      {4, "child 4 of the results frame \"Frame\" must be the score Text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropChild);
    engine::testing::HeadlessWorld w;
    SceneObject& results = w.Create("Results");
    SceneObject& frame = w.Create("Frame", &results);
    for (int i = 0; i < 5; ++i) {
      SceneObject& child = w.Create("Child" + std::to_string(i), &frame);
      // The child is still created, only without its component, so the later children keep their
      // positions and the error names exactly this one.
      if (i == c.dropChild) continue;
      if (i == 0 || i == 4)
        child.Attach<engine::Text>();
      else
        child.Attach<engine::Image>();
    }
    SceneObject& panel = w.Create("ResultsCanvas", &results);
    std::string error;
    // A case with an empty error expects the frame to be accepted, and the error text must then
    // stay empty too.
    EXPECT_EQ(ResultsCanvas::Validate(panel, error), c.error.empty());
    EXPECT_EQ(error, c.error);
  }

  engine::testing::HeadlessWorld w;
  std::string error;
  EXPECT_FALSE(ResultsCanvas::Validate(w.Create("Alone"), error));
  EXPECT_EQ(error, "needs a parent whose first child is the results frame");
}

}  // namespace
