#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log_sinks.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/testing/headless_world.h"
#include "game/shell/SceneTransitionManager.h"
#include "game/shell/StartGame.h"
#include "game/shell/TargetRefreshRatemanager.h"

namespace {

using engine::LogLevel;

// Stands for a scene's own components: it writes its life into a journal
// shared by the test, and can make a root object the way a spawner does.
class LifeProbe : public engine::Component {
public:
  explicit LifeProbe(std::vector<std::string>& journal) : journal_(journal) {}

  int hits = 0;
  int serial = 0;

  void OnCreate() override {
    static int made = 0;
    serial = ++made;
    Note("created");
  }
  void OnRemoved() override { Note("destroyed"); }

  engine::SceneObject& Spawn() { return world().CreateObject("Spawned"); }

private:
  void Note(const char* what) { journal_.push_back(fmt::format("{} {}#{}", what, object().scene()->name(), serial)); }
  std::vector<std::string>& journal_;
};

// The four scenes of the game, made by functions: a boot scene with the
// transition manager and the starter, a loading screen, a menu and a level.
class SceneFlow : public ::testing::Test {
protected:
  SceneFlow() {
    auto& scenes = w.scenes();
    scenes.Add("Loading", [](engine::World& world, engine::Scene&) {
      world.CreateObject("LoadingScreen");
      return true;
    });
    scenes.Add("Menu", [this](engine::World& world, engine::Scene&) {
      world.CreateObject("MenuRoot").Attach<LifeProbe>(journal);
      if (menuHasItsOwnManager) world.CreateObject("MenuTransitionManager").Attach<SceneTransitionManager>();
      return true;
    });
    scenes.Add("Game", [this](engine::World& world, engine::Scene&) {
      world.CreateObject("Level").Attach<LifeProbe>(journal);
      return true;
    });
  }

  // Leaves the boot scene as the program starts with it: the only loaded
  // scene and the active one, its objects made in one batch as a load makes
  // them. The next frame runs their first-frame hooks.
  void Boot() {
    engine::World& world = w.world();
    world.MakeSceneActive(world.CreateScene("Boot"));
    world.BeginUnloadScene("Test");
    w.StepFrames(2);
    {
      engine::World::CreationBatch batch(world);
      bootContent(world);
    }
    ASSERT_EQ(State(), "[Boot] active Boot");
  }

  // Boot, then the change StartGame asks for in the first frame, to its end.
  void BootToMenu() {
    Boot();
    w.StepFrames(1);
    StepUntilSettled();
    ASSERT_EQ(State(), "[Menu] active Menu");
  }

  // The loaded scenes in load order (one whose objects are all switched off
  // marked hidden), the active one, and whether a change runs.
  std::string State() {
    const engine::World& world = w.world();
    std::string text = "[";
    for (int i = 0; i < world.sceneCount(); ++i) {
      const engine::Scene& scene = *world.SceneAt(i);
      const auto& roots = scene.rootObjects();
      const bool hidden =
          !roots.empty() && std::none_of(roots.begin(), roots.end(), [](const auto* root) { return root->active(); });
      text += (i ? ", " : "") + scene.name() + (hidden ? " (hidden)" : "");
    }
    text += "] active " + (world.activeScene() ? world.activeScene()->name() : std::string("none"));
    if (SceneTransitionManager::instance && SceneTransitionManager::instance->isTransitioning()) text += " (changing)";
    return text;
  }

  void GoTo(const std::string& scene) { SceneTransitionManager::instance->GoToScene(scene); }

  // Steps frames until no change runs; fails past `limit` frames.
  int StepUntilSettled(int limit = 30) {
    int frames = 0;
    while (SceneTransitionManager::instance && SceneTransitionManager::instance->isTransitioning()) {
      if (frames == limit) {
        ADD_FAILURE() << "still changing scene after " << limit << " frames: " << State();
        break;
      }
      w.StepFrames(1);
      ++frames;
    }
    return frames;
  }

  LifeProbe* ProbeIn(const char* objectName) {
    engine::SceneObject* o = w.world().Find(objectName);
    return o ? o->Find<LifeProbe>() : nullptr;
  }

  // Before the world, which destroys the probes that write into it.
  std::vector<std::string> journal;
  engine::testing::HeadlessWorld w;
  bool menuHasItsOwnManager = false;
  std::function<void(engine::World&)> bootContent = [](engine::World& world) {
    world.CreateObject("TransitionManager").Attach<SceneTransitionManager>();
    world.CreateObject("Starter").Attach<StartGame>();
  };
};

TEST_F(SceneFlow, BootGoesToTheMenuThroughLoadingStepByStep) {
  Boot();
  // Each operation is under way in the frame it is asked for and done in the
  // next; the routine sees it done in the frame after that and asks for the
  // next one. Unloading the scene that showed and loading the target are
  // asked for together, and carried out in that order.
  const std::vector<std::string> expected = {
      "[Boot] active Boot (changing)",              // StartGame asks; "Loading" is asked for
      "[Boot, Loading] active Boot (changing)",     // "Loading" is up, the active scene unchanged
      "[Boot, Loading] active Boot (changing)",     // unloading the boot scene and loading "Menu" are asked for
      "[Loading, Menu] active Loading (changing)",  // the boot scene is gone, then "Menu" is loaded
      "[Loading (hidden), Menu] active Loading (changing)",  // unloading "Loading" is asked for, it leaves the view
      "[Menu] active Menu (changing)",                       // "Loading" is down
      "[Menu] active Menu",                                  // "Menu" made active; the change is over
  };
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    w.StepFrames(1);
    EXPECT_EQ(State(), expected[frame]) << "frame " << frame + 1 << " of the change";
  }
  w.StepFrames(3);
  EXPECT_EQ(State(), "[Menu] active Menu");

  ASSERT_TRUE(SceneTransitionManager::instance);
  EXPECT_EQ(SceneTransitionManager::instance->object().scene(), &w.world().persistentScene())
      << "the manager outlives the boot scene";
  EXPECT_EQ(w.world().Find("Starter"), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"created Menu#" + std::to_string(ProbeIn("MenuRoot")->serial)}));
  for (const auto& record : w.log().records()) EXPECT_EQ(record.level, LogLevel::Info) << record.message;
}

TEST_F(SceneFlow, RestartingTheLevelUnloadsTheOldOneBeforeTheNewLoads) {
  BootToMenu();
  GoTo("Game");
  StepUntilSettled();
  ASSERT_EQ(State(), "[Game] active Game");
  LifeProbe* first = ProbeIn("Level");
  ASSERT_NE(first, nullptr);
  first->hits = 3;
  const int firstSerial = first->serial;
  journal.clear();

  GoTo("Game");
  int frames = 0;
  while (SceneTransitionManager::instance->isTransitioning() && frames++ < 30) {
    w.StepFrames(1);
    int levels = 0;
    for (int i = 0; i < w.world().sceneCount(); ++i) levels += w.world().SceneAt(i)->name() == "Game";
    EXPECT_LE(levels, 1) << "two level scenes at once: " << State();
  }
  ASSERT_EQ(State(), "[Game] active Game");

  LifeProbe* second = ProbeIn("Level");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->serial, firstSerial);
  EXPECT_EQ(second->hits, 0) << "the new level starts with fresh components";
  EXPECT_EQ(journal, (std::vector<std::string>{fmt::format("destroyed Game#{}", firstSerial),
                                               fmt::format("created Game#{}", second->serial)}));
}

TEST_F(SceneFlow, AChangeAskedForAtTimeScaleZeroCompletesInTheSameFrames) {
  BootToMenu();
  GoTo("Game");
  const int running = StepUntilSettled();

  // As from the pause panel: the level stopped the clock.
  w.world().time().timeScale(0.0f);
  const double gameTime = w.world().time().time();
  GoTo("Menu");
  EXPECT_EQ(StepUntilSettled(), running);
  EXPECT_EQ(State(), "[Menu] active Menu");
  EXPECT_EQ(w.world().time().time(), gameTime) << "the change itself does not touch the clock";
  EXPECT_EQ(w.world().time().timeScale(), 0.0f);
}

TEST_F(SceneFlow, AfterAChangeObjectsMadeByTheTargetsComponentsBelongToIt) {
  BootToMenu();
  engine::SceneObject& made = ProbeIn("MenuRoot")->Spawn();
  EXPECT_EQ(made.scene(), w.world().FindScene("Menu"));

  engine::Ref<engine::SceneObject> spawned(&made);
  GoTo("Game");
  StepUntilSettled();
  EXPECT_FALSE(spawned) << "it went with the menu";
  EXPECT_EQ(ProbeIn("Level")->Spawn().scene(), w.world().FindScene("Game"));
}

TEST_F(SceneFlow, ASecondManagerInALaterSceneRemovesItself) {
  menuHasItsOwnManager = true;
  Boot();
  SceneTransitionManager* first = SceneTransitionManager::instance.get();
  ASSERT_NE(first, nullptr);
  w.StepFrames(1);
  StepUntilSettled();
  w.StepFrames(1);

  EXPECT_EQ(SceneTransitionManager::instance.get(), first);
  EXPECT_EQ(w.world().Find("MenuTransitionManager"), nullptr);
  EXPECT_EQ(w.world().FindAll<SceneTransitionManager>(true).size(), 1u);

  GoTo("Game");
  StepUntilSettled();
  EXPECT_EQ(State(), "[Game] active Game");
}

TEST_F(SceneFlow, ASecondRequestDuringAChangeIsIgnoredWithAWarning) {
  Boot();
  w.StepFrames(4);  // the boot scene is already gone
  ASSERT_EQ(State(), "[Loading, Menu] active Loading (changing)");
  GoTo("Game");
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "GoToScene(\"Game\") ignored: a transition to \"Menu\" is running"));

  StepUntilSettled();
  EXPECT_EQ(State(), "[Menu] active Menu");
  w.StepFrames(5);
  EXPECT_EQ(State(), "[Menu] active Menu") << "the ignored request was not kept for later";

  GoTo("Game");
  StepUntilSettled();
  EXPECT_EQ(State(), "[Game] active Game") << "a request after the change is served";
}

TEST_F(SceneFlow, AnUnknownTargetEndsTheChangeOnTheLoadingSceneAndTheNextChangeRecovers) {
  BootToMenu();
  GoTo("Credits");
  StepUntilSettled();
  EXPECT_TRUE(
      w.log().Contains(LogLevel::Error, "SceneTransitionManager: scene \"Credits\" was refused; \"Loading\" stays up"));
  EXPECT_EQ(State(), "[Loading] active Loading");

  GoTo("Menu");
  StepUntilSettled();
  EXPECT_EQ(State(), "[Menu] active Menu");
}

TEST_F(SceneFlow, StartGameWithoutAManagerStaysInTheBootSceneAndSaysSo) {
  bootContent = [](engine::World& world) { world.CreateObject("Starter").Attach<StartGame>(); };
  Boot();
  w.StepFrames(10);
  EXPECT_EQ(State(), "[Boot] active Boot");
  EXPECT_TRUE(
      w.log().Contains(LogLevel::Error, "StartGame: no SceneTransitionManager, the game stays in the boot scene"));
}

// The refresh rate a display reports, and what the manager makes of it.
struct RefreshCase {
  const char* name;
  std::optional<engine::RefreshRate> reported;
  int target;
  const char* logged;
};

TEST(TargetRefreshRateManager, SetsTheTargetFrameRateFromTheDisplayWhenCreated) {
  const std::vector<RefreshCase> cases = {
      {"sixty hertz", engine::RefreshRate{60, 1}, 60, "60"},
      {"just below sixty", engine::RefreshRate{599, 10}, 59, "59.9"},
      {"NTSC", engine::RefreshRate{60000, 1001}, 59, "59.94005994005994"},
      {"high refresh", engine::RefreshRate{144, 1}, 144, "144"},
      // The display turns a zero denominator into the unknown rate 0/1.
      {"zero denominator", engine::RefreshRate{60, 0}, 0, "0"},
      {"unknown", engine::kUnknownRefreshRate, 0, "0"},
      {"no rate reported", std::nullopt, 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::HeadlessWorld w;
    engine::Display display([&c] { return c.reported; });
    w.world().SetService<engine::Display>(&display);
    w.Create("FrameRate").Attach<TargetRefreshRateManager>();
    EXPECT_EQ(display.targetFrameRate(), c.target);
    EXPECT_TRUE(w.log().Contains(LogLevel::Info, std::string("Screen native frame rate : ") + c.logged))
        << (w.log().messages().empty() ? std::string("nothing logged") : w.log().messages().back());
  }
}

TEST(TargetRefreshRateManager, TruncatesTheRatioAndGivesANegativeTargetWhenItHasNoIntValue) {
  constexpr std::int32_t kNoRate = std::numeric_limits<std::int32_t>::min();
  const struct {
    engine::RefreshRate rate;
    std::int32_t target;
  } cases[] = {
      {{60, 1}, 60},
      {{599, 10}, 59},
      {{119999, 2000}, 59},
      {{0, 1}, 0},
      {{60, 0}, kNoRate},
      {{0, 0}, kNoRate},
      {{2147483647, 1}, 2147483647},
      {{2147483648u, 1}, kNoRate},
      {{4294967295u, 1}, kNoRate},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TargetRefreshRateManager::TargetFrameRateOf(c.rate), c.target)
        << c.rate.numerator << "/" << c.rate.denominator;
}

TEST(TargetRefreshRateManager, WithoutADisplayLeavesTheFrameRateAlone) {
  engine::testing::HeadlessWorld w;
  w.Create("FrameRate").Attach<TargetRefreshRateManager>();
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning,
                               "TargetRefreshRateManager: no display, the frame rate is left to the platform"));
}

}  // namespace
