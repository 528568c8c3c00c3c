/*
 * Checks the level controller: its countdown, pause, tutorial, restart and the refusal of
 * incomplete scenes. Scenes are built by hand from a layout that can leave out single pieces, or
 * loaded from JSON in a temporary folder. The progress store must exist and name the level to play
 * before the first frame, as the controller takes its time, templates and tutorial page from it
 * when it starts. The start and end events and the controller's instance are static, so a recorder
 * subscribed in a test hears whichever world raises them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/content/template.h"
#include "engine/core/log_sinks.h"
#include "engine/core/world.h"
#include "engine/platform/memory_key_value_store.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_world.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "game/level/GameManager.h"
#include "game/level/TutorialCanvas.h"
#include "game/progress/PlayerStatsManager.h"
#include "game/shell/SceneTransitionManager.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using Game::GameManager;
using Game::State;
using Templates = std::vector<const engine::Template*>;

// Indices into the panels of a level, in the order the controller looks them up.
enum Panel { kPause, kPlay, kGameOver, kTutorial };
// Both tables are indexed by Panel and must keep its order.
constexpr std::array<const char*, 4> kPanelTags{"CanvasPause", "CanvasPlay", "CanvasGameOver", "CanvasTutorial"};
// The names differ from the tags, so a panel can be found only by its tag.
constexpr std::array<const char*, 4> kPanelNames{"PausePanel", "PlayPanel", "GameOverPanel", "TutorialPanel"};

// What a hand-built level scene holds; the defaults make a complete one.
struct LevelLayout {
  // A false entry leaves that panel in the scene but without its tag.
  std::array<bool, 4> tagged{true, true, true, true};
  bool pausePanelActive = true;
  // Bare makes a time bar object with no widget on it; Unset makes the object but leaves the
  // controller's TimeSlider empty.
  enum class Bar { FilledImage, Slider, Bare, Unset } bar = Bar::FilledImage;
  // Without the holder the pages, the controls and the play button are left out too.
  bool pagesHolder = true;
  // The controls come on top of these, so 3 pages give the holder 4 children.
  int pages = 3;
  bool tutorialCanvas = true;
};

// Pointers into a built scene, which the world owns: they are good only while that scene lives.
// Pieces the layout leaves out stay null, and at most one of fill and slider is set.
struct LevelObjects {
  GameManager* manager = nullptr;
  std::array<SceneObject*, 4> panels{};
  engine::Image* fill = nullptr;
  engine::Slider* slider = nullptr;
  std::vector<SceneObject*> pages;
  engine::Button* play = nullptr;
};

// Builds a level scene in the world's scene for new objects, every creation
// hook waiting until the whole tree exists, as a scene load does. The
// tutorial's play button calls StartFromTutorial by name, as content binds it.
LevelObjects BuildLevel(engine::World& world, const LevelLayout& layout, const engine::Registry& registry) {
  LevelObjects out;
  // Lives until the function returns, so everything set below is in place before the creation
  // hooks run.
  engine::World::CreationBatch batch(world);
  SceneObject& managers = world.CreateObject("Managers");
  out.manager = &managers.Attach<GameManager>();

  SceneObject& left = world.CreateObject("WaypointsLeft");
  world.CreateObject("L0", &left);
  SceneObject& right = world.CreateObject("WaypointsRight");
  world.CreateObject("R0", &right);
  out.manager->waypointsLeft = &left;
  out.manager->waypointsRight = &right;

  for (int i = 0; i < 4; ++i) {
    SceneObject& panel = world.CreateObject(kPanelNames[static_cast<std::size_t>(i)]);
    if (layout.tagged[static_cast<std::size_t>(i)]) panel.tag(kPanelTags[static_cast<std::size_t>(i)]);
    // Starts different from what the controller sets, so a test can see it change each canvas to
    // Overlay.
    panel.Attach<engine::Canvas>().placement = engine::CanvasPlacement::World;
    out.panels[static_cast<std::size_t>(i)] = &panel;
  }
  if (!layout.pausePanelActive) out.panels[kPause]->active(false);

  SceneObject& bar = world.CreateObject("TimeBar", out.panels[kPlay]);
  if (layout.bar == LevelLayout::Bar::FilledImage) {
    out.fill = &bar.Attach<engine::Image>();
    out.fill->type = engine::ImageType::Filled;
    // Neither empty nor full, so a bar that was not touched can be told from one that was set.
    out.fill->fillAmount(0.5f);
  } else if (layout.bar == LevelLayout::Bar::Slider) {
    out.slider = &bar.Attach<engine::Slider>();
  }
  if (layout.bar != LevelLayout::Bar::Unset) out.manager->TimeSlider = &bar;

  if (layout.pagesHolder) {
    SceneObject& holder = world.CreateObject("Pages", out.panels[kTutorial]);
    for (int p = 1; p <= layout.pages; ++p) {
      SceneObject& page = world.CreateObject("Page" + std::to_string(p), &holder);
      // All pages start hidden, so the one that is visible later was shown by the controller.
      page.active(false);
      out.pages.push_back(&page);
    }
    // Must be created after the pages: the level check looks for the TutorialCanvas on the
    // holder's last child.
    SceneObject& controls = world.CreateObject("Controls", &holder);
    if (layout.tutorialCanvas) controls.Attach<TutorialCanvas>();
    out.play = &controls.Attach<engine::Button>();
    // The registry must already know GameManager, as the lookup result is used without a check.
    const engine::MethodInfo* start = registry.FindComponentType("GameManager")->FindMethod("StartFromTutorial");
    out.play->onClick.persistentCalls.emplace_back(*out.manager, *start, engine::MethodArgument{});
  }
  return out;
}

// Stands in for the spawners: records each raise of the level's events with
// the state the controller was in.
class EventLog {
public:
  // The handlers run while the event is being raised, so the text holds the state at that moment,
  // not the one a test sees afterwards.
  EventLog()
      : start_(GameManager::OnGameStart.Subscribe([this](const Templates& templates) {
          starts.push_back(templates);
          raised.push_back("start in " + StateText());
        })),
        end_(GameManager::OnGameEnd.Subscribe([this] { raised.push_back("end in " + StateText()); })) {}
  // The handlers hold this object's address, so a copy would not receive events of its own.
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Holds a copy of each list of templates, so later changes to the controller's list do not alter
  // what was recorded.
  std::vector<Templates> starts;
  std::vector<std::string> raised;

private:
  static std::string StateText() {
    GameManager* manager = GameManager::instance.get();
    return manager ? std::string(Game::StateName(manager->state())) : "no controller";
  }

  // Declared after the vectors, so the subscriptions are made once those exist and are destroyed
  // before them.
  engine::Subscription start_;
  engine::Subscription end_;
};

std::array<bool, 4> Shown(const LevelObjects& level) {
  std::array<bool, 4> shown{};
  for (std::size_t i = 0; i < 4; ++i) shown[i] = level.panels[i]->active();
  return shown;
}
// The expected value for Shown() when a single panel is visible; p must be one of the four panels,
// as it is used as an index.
constexpr std::array<bool, 4> kOnly(Panel p) {
  std::array<bool, 4> shown{};
  shown[static_cast<std::size_t>(p)] = true;
  return shown;
}

// The names are those that scene JSON uses for its types. The texture and material loaders are
// left empty, as no test here writes such assets.
void RegisterLevelTypes(engine::Registry& registry) {
  registry.Component<GameManager>("GameManager");
  registry.Component<TutorialCanvas>("TutorialCanvas");
  registry.Component<engine::Canvas>("Canvas");
  registry.Component<engine::RectNode>("RectNode");
  registry.Component<engine::Image>("Image");
  registry.Component<engine::Slider>("Slider");
  registry.Component<engine::Button>("Button");
  registry.Record<engine::Sprite>("Sprite");
  registry.Asset<engine::Texture>("Texture", "textures", engine::AssetLoader<engine::Texture>{});
  registry.Asset<engine::Material>("Material", "materials", engine::AssetLoader<engine::Material>{});
}

class LevelPlay : public ::testing::Test {
protected:
  LevelPlay() {
    RegisterLevelTypes(registry);
    w.world().SetService<engine::KeyValueStore>(&store);
    // Two templates in a known order, so comparing lists also checks that the order is kept.
    level.EnemiesPrefabs = {&blob, &spiky};
  }

  // The progress store kept across scenes, with `toPlay` chosen in the menu.
  Global::PlayerStatsManager& AddProgress(const LevelComposition* toPlay) {
    Global::PlayerStatsManager* stats = nullptr;
    {
      // The hooks of the new component wait until this scope closes, so they find levels already
      // set.
      engine::World::CreationBatch batch(w.world());
      stats = &w.Create("Progress").Attach<Global::PlayerStatsManager>();
      stats->levels = &levels;
    }
    // Set after the hooks have run, so nothing they do can replace the choice.
    stats->currentLevelToPlay = toPlay;
    return *stats;
  }
  LevelObjects& Load(const LevelLayout& layout = {}) {
    objects = BuildLevel(w.world(), layout, registry);
    return objects;
  }
  // Needs Load() first, since the pointer is null until a scene has been built.
  GameManager& manager() { return *objects.manager; }
  float timeScale() { return w.world().time().timeScale(); }

  // The order of these members matters: the database is built from the registry, the templates
  // from the database and the level set from the level. The world comes after the store it points
  // to, so it is destroyed first.
  engine::Registry registry;
  engine::ContentDatabase database{registry};
  engine::Template blob{"enemies/blob", "templates/enemies/blob.json", database};
  engine::Template spiky{"enemies/spiky", "templates/enemies/spiky.json", database};
  LevelComposition level;
  LevelSet levels{{&level}};
  engine::MemoryKeyValueStore store;
  // A step of a quarter second keeps every countdown exact in binary.
  engine::testing::HeadlessWorld w{1, 0.25};
  // Declared after the world, so it stops listening before the world is torn down.
  EventLog events;
  LevelObjects objects;
};

TEST_F(LevelPlay, TheLevelEndsOnTheFrameAfterItsTimeRunsOut) {
  level.TimeBeforeEnd = 1.0f;
  AddProgress(&level);
  Load();

  // One second at a quarter second per frame reaches exactly 0 in the fourth frame, and the level
  // is still in play there.
  const std::vector<float> remaining{0.75f, 0.5f, 0.25f, 0.0f};
  for (std::size_t frame = 0; frame < remaining.size(); ++frame) {
    w.StepFrames(1);
    EXPECT_EQ(manager().state(), State::Playing) << "frame " << frame;
    EXPECT_FLOAT_EQ(manager().timeBeforeEnd, remaining[frame]) << "frame " << frame;
    // The bar shows the time used. With a duration of 1 the first frame leaves 0.75 and fills it
    // to 0.25.
    EXPECT_FLOAT_EQ(objects.fill->fillAmount(), 1.0f - remaining[frame]) << "frame " << frame;
  }
  EXPECT_EQ(Shown(objects), kOnly(kPlay));
  // The starting time is kept apart from the one that counts down, as the bar needs both.
  EXPECT_FLOAT_EQ(manager().initialTimeBeforeEnd(), 1.0f);
  for (SceneObject* panel : objects.panels)
    EXPECT_EQ(panel->Find<engine::Canvas>()->placement, engine::CanvasPlacement::Overlay);
  EXPECT_FALSE(w.log().Contains(LogLevel::Info, "Game Over!"));

  // The fifth frame finds no time left and ends the level.
  w.StepFrames(1);
  EXPECT_EQ(manager().state(), State::GameOver);
  EXPECT_TRUE(manager().gameOver());
  EXPECT_EQ(Shown(objects), kOnly(kGameOver));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(manager().timeBeforeEnd, 0.0f);

  // The end is processed once, and the game-over state is final.
  w.StepFrames(4);
  // Game over cannot be toggled away, so the state, the log and the events must stay as they are.
  manager().TogglePause();
  w.StepFrames(1);
  EXPECT_EQ(manager().state(), State::GameOver);
  EXPECT_EQ(w.log().Count(LogLevel::Info, "Game Over!"), 1u);
  EXPECT_EQ(events.raised, (std::vector<std::string>{"start in Playing", "end in GameOver"}));
  ASSERT_EQ(events.starts.size(), 1u);
  EXPECT_EQ(events.starts[0], level.EnemiesPrefabs);

  // Without the scene changer the level cannot be left, and says why.
  manager().ReturnToMenu();
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "Return to Main Menu"));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "SceneTransitionManager instance is null!"));
}

TEST_F(LevelPlay, ALevelWithoutTimeEndsOnItsFirstFrameWithoutMovingTheBar) {
  for (float duration : {0.0f, -5.0f}) {
    SCOPED_TRACE(duration);
    // Each duration gets a new world, so the controller and log of one pass do not reach the next.
    engine::testing::HeadlessWorld world{1, 0.25};
    EventLog seen;
    LevelComposition short_level;
    short_level.TimeBeforeEnd = duration;
    LevelSet set{{&short_level}};
    {
      engine::World::CreationBatch batch(world.world());
      world.Create("Progress").Attach<Global::PlayerStatsManager>().levels = &set;
    }
    Global::PlayerStatsManager::instance->currentLevelToPlay = &short_level;
    LevelObjects built = BuildLevel(world.world(), {}, registry);

    world.StepFrames(1);
    EXPECT_EQ(built.manager->state(), State::GameOver);
    // The time is left at its value, so -5 is not raised to 0.
    EXPECT_FLOAT_EQ(built.manager->timeBeforeEnd, duration);
    // The bar keeps the 0.5 it was built with. A share of a duration of 0 cannot be computed, so
    // the end must come before the bar is updated.
    EXPECT_FLOAT_EQ(built.fill->fillAmount(), 0.5f);
    // A start is raised even here, so listeners get their start and end as a pair.
    EXPECT_EQ(seen.raised, (std::vector<std::string>{"start in Playing", "end in GameOver"}));
    EXPECT_EQ(world.log().Count(LogLevel::Info, "Game Over!"), 1u);
  }
}

// Stands for every timed action of a level: an enemy's stun, a kill's removal.
class TimedProbe : public engine::Component {};

TEST_F(LevelPlay, PauseFreezesTheTimerAndEveryTimedAction) {
  level.TimeBeforeEnd = 2.0f;
  AddProgress(&level);
  Load();
  w.StepFrames(2);
  ASSERT_FLOAT_EQ(manager().timeBeforeEnd, 1.5f);

  bool fired = false;
  // Half a second is two frames of play, and it must take exactly two after the pause ends.
  w.Create("Probe").Attach<TimedProbe>().Invoke([&fired] { fired = true; }, 0.5f);
  manager().TogglePause();
  EXPECT_EQ(manager().state(), State::Pause);
  EXPECT_EQ(Shown(objects), kOnly(kPause));
  EXPECT_EQ(timeScale(), 0.0f);

  // 12 frames would be 3 s of play, enough to fire the probe and to use up the 1.5 s left.
  w.StepFrames(12);
  EXPECT_FLOAT_EQ(manager().timeBeforeEnd, 1.5f);
  // 0.5 s of 2 s has been used, which is 0.25.
  EXPECT_FLOAT_EQ(objects.fill->fillAmount(), 0.25f);
  EXPECT_FALSE(fired);

  manager().TogglePause();
  EXPECT_EQ(manager().state(), State::Playing);
  EXPECT_EQ(Shown(objects), kOnly(kPlay));
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(manager().timeBeforeEnd, 1.25f);
  EXPECT_FALSE(fired);
  w.StepFrames(1);
  // The second frame after resuming completes the probe's half second; the first was too early.
  EXPECT_TRUE(fired);
  EXPECT_FLOAT_EQ(objects.fill->fillAmount(), 0.5f);

  // Resuming is not a new start.
  EXPECT_EQ(events.raised, std::vector<std::string>{"start in Playing"});
}

TEST_F(LevelPlay, ATutorialShowsItsPageAndWaitsForItsPlayControl) {
  level.TimeBeforeEnd = 1.0f;
  // Pages are counted from 1, so 3 means the third child of the holder, pages[2] below.
  level.displayTuto = 3;
  AddProgress(&level);
  Load();

  w.StepFrames(1);
  EXPECT_EQ(manager().state(), State::Tutorial);
  EXPECT_EQ(Shown(objects), kOnly(kTutorial));
  EXPECT_EQ(timeScale(), 0.0f);
  ASSERT_EQ(objects.pages.size(), 3u);
  EXPECT_FALSE(objects.pages[0]->active());
  EXPECT_FALSE(objects.pages[1]->active());
  EXPECT_TRUE(objects.pages[2]->active());

  // Ten frames would be 2.5 s of play, more than the level's one second, so a running countdown
  // would end it.
  w.StepFrames(10);
  EXPECT_FLOAT_EQ(manager().timeBeforeEnd, 1.0f);
  // The start event waits for the play button, so spawners that listen to it stay idle during the
  // tutorial.
  EXPECT_TRUE(events.raised.empty());

  // The tutorial cannot be paused; play goes on in it.
  manager().TogglePause();
  EXPECT_TRUE(w.log().Contains(LogLevel::Error,
                               "TogglePause: state Tutorial is out of range: only Playing and Pause can be toggled"));
  EXPECT_EQ(manager().state(), State::Tutorial);
  EXPECT_EQ(Shown(objects), kOnly(kTutorial));

  // Goes through the call bound by name in BuildLevel, so it also checks that binding.
  ASSERT_TRUE(objects.play->Press());
  EXPECT_EQ(manager().state(), State::Playing);
  EXPECT_EQ(Shown(objects), kOnly(kPlay));
  EXPECT_EQ(events.raised, std::vector<std::string>{"start in Playing"});
  ASSERT_EQ(events.starts.size(), 1u);
  EXPECT_EQ(events.starts[0], level.EnemiesPrefabs);

  // The full second is still there after the tutorial: four frames use it up and the fifth ends
  // the level.
  w.StepFrames(5);
  EXPECT_EQ(manager().state(), State::GameOver);
}

// The two cases take different ways to the same fallback: no progress store at all, or a store in
// which no level was chosen.
TEST_F(LevelPlay, WithoutAChosenLevelTheControllerPlaysItsOwnTimeAndTemplates) {
  struct Case {
    bool progress;
    const char* warning;
  };
  for (const Case& c : {Case{false, "PlayerStatsManager instance is null!"},
                        Case{true, "PlayerStatsManager.instance.currentLevelToPlay is null!"}}) {
    SCOPED_TRACE(c.warning);
    engine::testing::HeadlessWorld world{1, 0.25};
    EventLog seen;
    if (c.progress) {
      engine::World::CreationBatch batch(world.world());
      world.Create("Progress").Attach<Global::PlayerStatsManager>().levels = &levels;
    }
    LevelObjects built = BuildLevel(world.world(), {}, registry);
    // Set after the creation hooks but before the first frame, which is soon enough because the
    // controller passes on its templates only when play starts.
    built.manager->enemiesPrefabs = {&spiky};

    world.StepFrames(1);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, c.warning));
    EXPECT_EQ(built.manager->state(), State::Playing);
    EXPECT_FLOAT_EQ(built.manager->initialTimeBeforeEnd(), 90.0f);
    // The default of 90 s less the one frame of 0.25 s.
    EXPECT_FLOAT_EQ(built.manager->timeBeforeEnd, 89.75f);
    ASSERT_EQ(seen.starts.size(), 1u);
    EXPECT_EQ(seen.starts[0], Templates{&spiky});
  }
}

TEST_F(LevelPlay, ASecondControllerDestroysItsOwnObject) {
  AddProgress(&level);
  Load();
  // Made after the scene was built, so the first controller already holds the instance and the
  // newcomer has to give way.
  SceneObject& copy = w.Create("SecondManagers");
  copy.Attach<GameManager>();
  engine::Ref<SceneObject> copyRef(&copy);

  w.StepFrames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(GameManager::instance.get(), &manager());
  // The copy is gone before it can start a level, so listeners hear one start, not two.
  EXPECT_EQ(events.starts.size(), 1u);
}

TEST_F(LevelPlay, WaypointsAreChildrenOfTheGroupOfTheSide) {
  AddProgress(&level);
  Load();
  SceneObject* left = manager().waypointsLeft.get();
  SceneObject* right = manager().waypointsRight.get();
  // Together with the L0 that BuildLevel made, the left group now has three children.
  w.Create("L1", left);
  w.Create("L2", left);

  std::array<int, 3> picked{};
  for (int i = 0; i < 300; ++i) {
    engine::SceneNode* node = manager().GetWaypoints(Game::Side::Left);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->parent(), &left->node());
    // The index is the node's place among its siblings, 0 to 2 here, which fits the array.
    ++picked[static_cast<std::size_t>(node->index())];
  }
  // An even choice gives about 100 picks each with a spread of about 8, so 50 is far below chance
  // but still shows a child that is hardly chosen.
  for (int count : picked) EXPECT_GT(count, 50);
  EXPECT_EQ(manager().GetWaypoints(Game::Side::Right), right->node().child(0));

  // With no group there is nothing to choose from, so callers have to expect null.
  manager().waypointsRight = nullptr;
  EXPECT_EQ(manager().GetWaypoints(Game::Side::Right), nullptr);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "GameManager: waypointsRight holds no waypoint"));
}

TEST_F(LevelPlay, RestartAndMenuLeaveTheLevelThroughTheSceneChange) {
  level.TimeBeforeEnd = 10.0f;
  AddProgress(&level);
  {
    engine::World::CreationBatch batch(w.world());
    w.Create("Transitions").Attach<SceneTransitionManager>();
  }
  w.scenes().Add("Loading", [](engine::World&, engine::Scene&) { return true; });
  w.scenes().Add("Menu", [](engine::World&, engine::Scene&) { return true; });
  // Runs at every load of the scene and replaces objects, so manager() refers to the newest level
  // built.
  w.scenes().Add("Game", [this](engine::World& world, engine::Scene&) {
    objects = BuildLevel(world, {}, registry);
    return true;
  });
  auto activeIs = [this](const char* name) {
    return w.world().activeScene() && w.world().activeScene()->name() == name;
  };

  SceneTransitionManager::instance->GoToScene("Game");
  // The number of frames is bounded, so a change that hangs fails the next check instead of
  // running without end.
  for (int i = 0; i < 20 && !activeIs("Game"); ++i) w.StepFrames(1);
  ASSERT_TRUE(activeIs("Game"));
  w.StepFrames(4);
  // A score the new level would not have by itself, so 0 later shows that the controller is a new
  // one.
  manager().score = 40;
  manager().TogglePause();

  // Empties when the old controller is destroyed, which is how the loop below can tell old from
  // new.
  engine::Ref<GameManager> old = GameManager::instance;
  manager().RestartGame();
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "Restart Game"));
  // Asking for a restart does not resume play; the old level stays paused until it is replaced.
  EXPECT_EQ(manager().state(), State::Pause);

  // The time scale stays 0 through the change until the new level is set up.
  int frames = 0;
  auto newLevelSetUp = [&] {
    // A new instance alone is not enough: its starting time is above 0 only once it has taken the
    // level's settings.
    return !old && GameManager::instance && GameManager::instance->initialTimeBeforeEnd() > 0.0f;
  };
  for (; frames < 30 && !newLevelSetUp(); ++frames) {
    // Checked before each step, so it covers every frame up to the one that sets up the new level.
    EXPECT_EQ(timeScale(), 0.0f) << "frame " << frames;
    w.StepFrames(1);
  }
  ASSERT_TRUE(newLevelSetUp());
  GameManager& restarted = *GameManager::instance;
  EXPECT_EQ(restarted.score, 0);
  // No time has been taken off yet, so the new level begins with its full 10 s.
  EXPECT_FLOAT_EQ(restarted.timeBeforeEnd, 10.0f);
  EXPECT_EQ(restarted.state(), State::Playing);
  EXPECT_EQ(timeScale(), 1.0f);
  // Lets the first change finish before the next one is asked for.
  for (int i = 0; i < 20 && SceneTransitionManager::instance->isTransitioning(); ++i) w.StepFrames(1);
  EXPECT_TRUE(activeIs("Game"));

  restarted.ReturnToMenu();
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "Return to Main Menu"));
  for (int i = 0; i < 20 && !activeIs("Menu"); ++i) w.StepFrames(1);
  EXPECT_TRUE(activeIs("Menu"));
  // The level's controller goes with its scene, so the static reference is empty in the menu.
  EXPECT_FALSE(GameManager::instance);
}

TEST(LevelSceneCheck, ASceneLackingAPieceOfTheLevelIsRefusedWithWhatIsMissing) {
  using Bar = LevelLayout::Bar;
  struct Case {
    const char* what;
    LevelLayout layout;
    // 0 stands for a level without a tutorial; then missing pages are no error.
    int displayTuto;
    std::string error;  // empty when the scene is accepted
  };
  // Makes a layout that is complete except for the tag on one panel.
  auto untagged = [](Panel p) {
    LevelLayout layout;
    layout.tagged[static_cast<std::size_t>(p)] = false;
    return layout;
  };
  // A panel that has its tag but is inactive is refused with the same message as an untagged one,
  // because only active objects are searched.
  LevelLayout pauseHidden;
  pauseHidden.pausePanelActive = false;
  LevelLayout sliderBar;
  sliderBar.bar = Bar::Slider;
  LevelLayout bareBar;
  bareBar.bar = Bar::Bare;
  LevelLayout noBar;
  noBar.bar = Bar::Unset;
  LevelLayout noPages;
  noPages.pagesHolder = false;
  LevelLayout noTutorialCanvas;
  noTutorialCanvas.tutorialCanvas = false;

  const std::vector<Case> cases = {
      {"complete", {}, 0, ""},
      {"slider as the time bar", sliderBar, 0, ""},
      {"tutorial with its pages", {}, 3, ""},
      {"no pages, no tutorial", noPages, 0, ""},
      {"no pause panel", untagged(kPause), 0, "needs an active object tagged \"CanvasPause\" in the scene"},
      {"no play panel", untagged(kPlay), 0, "needs an active object tagged \"CanvasPlay\" in the scene"},
      {"no game-over panel", untagged(kGameOver), 0, "needs an active object tagged \"CanvasGameOver\" in the scene"},
      {"no tutorial panel", untagged(kTutorial), 0, "needs an active object tagged \"CanvasTutorial\" in the scene"},
      {"hidden pause panel", pauseHidden, 0, "needs an active object tagged \"CanvasPause\" in the scene"},
      {"no time bar", noBar, 0, "TimeSlider is not set: it needs the object carrying the time bar"},
      {"time bar without a widget", bareBar, 0, "TimeSlider (\"TimeBar\") has no Slider or Image to show the time on"},
      {"tutorial without pages", noPages, 3,
       "the level shows tutorial page 3, but the tutorial panel (\"TutorialPanel\") has no child holding the pages"},
      {"tutorial without its component", noTutorialCanvas, 3,
       "the level shows tutorial page 3, but the last child of \"Pages\" carries no TutorialCanvas"},
      {"tutorial page past the last", {}, 6, "the level shows tutorial page 6, but \"Pages\" holds only 4 children"},
      {"negative tutorial page", {}, -1, "the level's displayTuto is -1, but tutorial pages are numbered from 1"},
  };

  engine::Registry registry;
  // Must come before the component type is looked up, as the result is dereferenced.
  RegisterLevelTypes(registry);
  const engine::ComponentType& type = *registry.FindComponentType("GameManager");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so messages from one do not satisfy the checks of the next.
    engine::testing::HeadlessWorld w;
    EventLog seen;
    LevelComposition level;
    level.displayTuto = c.displayTuto;
    LevelSet levels{{&level}};
    {
      engine::World::CreationBatch batch(w.world());
      w.Create("Progress").Attach<Global::PlayerStatsManager>().levels = &levels;
    }
    Global::PlayerStatsManager::instance->currentLevelToPlay = &level;
    LevelObjects built = BuildLevel(w.world(), c.layout, registry);

    std::string error;
    // No frame has run yet, so the check relies on the built scene and the chosen level alone.
    EXPECT_EQ(GameManager::Validate(built.manager->object(), error), c.error.empty());
    EXPECT_EQ(error, c.error);
    std::string viaRegistry;
    // Content loading reaches the check through the registered type, so both ways must agree on
    // the verdict and on the text.
    EXPECT_EQ(type.Validate(*built.manager, viaRegistry), c.error.empty());
    EXPECT_EQ(viaRegistry, c.error);

    // A scene built by hand gets the same check when play would start.
    w.StepFrames(2);
    const std::string logged = "GameManager on \"Managers\": " + c.error;
    if (c.error.empty()) {
      EXPECT_FALSE(w.log().Contains(LogLevel::Error, logged));
      // A complete level with a tutorial page also raises nothing yet, as it waits for its play
      // button.
      EXPECT_EQ(seen.raised.size(), c.displayTuto == 0 ? 1u : 0u);
    } else {
      EXPECT_TRUE(w.log().Contains(LogLevel::Error, logged));
      EXPECT_TRUE(seen.raised.empty());
      // The default time is untouched: a refused controller neither takes the level's time nor
      // counts down.
      EXPECT_FLOAT_EQ(built.manager->timeBeforeEnd, 90.0f);
    }
  }
}

std::string LevelSceneJson(const char* pauseTag) {
  // The tag is spliced in unescaped. Controls is the last child of Pages, where the check expects
  // the TutorialCanvas, and the buttons name their target as object, component and method.
  return std::string(R"({"objects": [
    {"name": "Managers", "components": [{"type": "GameManager", "fields": {
        "TimeSlider": "PlayPanel/TimeBar", "waypointsLeft": "Left", "waypointsRight": "Right"}}]},
    {"name": "Left", "children": [{"name": "L0"}]},
    {"name": "Right", "children": [{"name": "R0"}]},
    {"name": "PausePanel", "tag": ")") +
         pauseTag + R"(", "components": [{"type": "Canvas"}]},
    {"name": "PlayPanel", "tag": "CanvasPlay", "components": [{"type": "Canvas"}], "children": [
        {"name": "TimeBar", "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 0}}]},
        {"name": "Pause", "components": [{"type": "Button", "fields": {
            "onClick": {"calls": ["Managers:GameManager.TogglePause"]}}}]}]},
    {"name": "GameOverPanel", "tag": "CanvasGameOver", "components": [{"type": "Canvas"}]},
    {"name": "TutorialPanel", "tag": "CanvasTutorial", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pages", "children": [
            {"name": "Page1", "active": false},
            {"name": "Page2", "active": false},
            {"name": "Controls", "components": [{"type": "TutorialCanvas"}, {"type": "Button", "fields": {
                "onClick": {"calls": ["Managers:GameManager.StartFromTutorial"]}}}]}]}]}]})";
}

TEST_F(LevelPlay, ALevelSceneFromContentRunsItsControlsOrIsRefused) {
  level.displayTuto = 2;
  AddProgress(&level);
  // A level scene without its pause panel is refused with the content.
  {
    engine::testing::TempDir broken{"broken-level"};
    // With this tag no object answers to CanvasPause, while the rest of the scene is complete.
    broken.Write("scenes/Broken.json", LevelSceneJson("Untagged"));
    // A database of its own keeps the failed load apart from the one that is played below.
    engine::ContentDatabase refused{registry};
    EXPECT_FALSE(refused.Load(broken.path()));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error,
                                 "scenes/Broken.json at /objects/0/components/0: GameManager on \"Managers\": "
                                 "needs an active object tagged \"CanvasPause\" in the scene"));
  }
  engine::testing::TempDir folder{"level"};
  folder.Write("scenes/Game.json", LevelSceneJson("CanvasPause"));
  engine::ContentDatabase content{registry};
  ASSERT_TRUE(content.Load(folder.path())) << content.error().Text();
  engine::ContentSceneSource scenes{content};
  w.world().SetSceneSource(&scenes);

  auto op = w.world().BeginLoadScene("Game");
  for (int i = 0; i < 5 && !op->isDone(); ++i) w.StepFrames(1);
  ASSERT_FALSE(op->failed());
  // The load only brings the objects in; the controller starts in a frame after it.
  w.StepFrames(1);
  GameManager& loaded = *GameManager::instance;
  EXPECT_EQ(loaded.state(), State::Tutorial);
  SceneObject* pages = w.world().Find("TutorialPanel/Pages");
  ASSERT_NE(pages, nullptr);
  EXPECT_FALSE(pages->child(0)->active());
  // Page 2 is the child at index 1.
  EXPECT_TRUE(pages->child(1)->active());

  // The button's call was written as text in the JSON, so this shows that it was bound to the
  // loaded controller.
  ASSERT_TRUE(w.world().Find("TutorialPanel/Pages/Controls")->Find<engine::Button>()->Press());
  EXPECT_EQ(loaded.state(), State::Playing);
  EXPECT_EQ(events.starts.size(), 1u);
  ASSERT_TRUE(w.world().Find("PlayPanel/Pause")->Find<engine::Button>()->Press());
  EXPECT_EQ(loaded.state(), State::Pause);
  // The content source is local and is destroyed before the fixture's world, so the world must
  // stop pointing to it here.
  w.world().SetSceneSource(&w.scenes());
}

}  // namespace
