/*
 * Checks how enemy spawners time, place and aim their enemies by running whole levels written as
 * JSON text. Small helpers build object snippets, a scene builder joins them with a level
 * controller and two waypoint groups, and the fixture writes the result to a content folder, loads
 * it and steps frames at a fixed rate. Tests then read the shared list of live enemies, the
 * controller's clock and the log. Content has to be written before loading, and tests of the
 * countdown depend on that clock starting from a known value.
 */
#include "game/level/EnemySpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/headless_world.h"
#include "game/level/Enemy.h"
#include "game/level/GameManager.h"
#include "tests/game/level_content_test.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using Game::Enemy;
using Game::EnemySpawner;
using Game::GameManager;

// The collider radius of 0.4 matters beyond this template: the exit checks add it to half a
// waypoint's width to tell how far from the waypoint an enemy may be when it leaves.
std::string EnemyTemplate(const std::string& name) {
  return R"({"name": ")" + name + R"(", "tag": "Enemy",
    "components": [{"type": "Enemy", "fields": {"enemyStats": "enemies/runner", "capturePattern": "Cut"}},
                   {"type": "SphereCollider", "fields": {"radius": 0.4}}]})";
}

// The trigger box is 1 wide and 1 deep, so it reaches 0.5 from `at` along x and z.
std::string Waypoint(const std::string& name, Vec3 at) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
         std::to_string(at.z) + R"(],
    "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 2, 1]}},
                   {"type": "EnemyEndTrigger"}]})";
}

const std::string kLeftWaypoints = Waypoint("L0", {-10, 0, -2}) + ", " + Waypoint("L1", {-10, 0, 2});
const std::string kRightWaypoints = Waypoint("R0", {10, 0, -2}) + ", " + Waypoint("R1", {10, 0, 2});

// A spawner standing at `at` with a strip `length` long.
std::string Spawner(const std::string& name, const std::string& side, Vec3 at, float length,
                    const std::string& fields = "") {
  // The strip's length travels as the z scale. `fields` is pasted straight after the closing quote
  // of the side, so when it isn't empty it has to begin with a comma.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
         std::to_string(at.z) + R"(], "scale": [1, 1, )" + std::to_string(length) + R"(],
    "components": [{"type": "EnemySpawner", "fields": {"spawnSide": ")" +
         side + "\"" + fields + "}}]}";
}

// The parts of a level that tests vary, kept as JSON text that LevelScene pastes in unchecked, so
// each part must fit the punctuation around it.
struct LevelOptions {
  std::string spawners;  // objects, each with a leading comma
  // LevelScene puts a comma after this text, so it can be neither empty nor end in one. Played()
  // counts down from the same 1000; a test that sets another time has to work out the seconds
  // played itself.
  std::string managerFields = R"("timeBeforeEnd": 1000, "enemiesPrefabs": ["enemies/blob", "enemies/slug"])";
  std::string leftWaypoints = kLeftWaypoints;
  std::string rightWaypoints = kRightWaypoints;
  // Without the manager the "Managers" object stays, only bare of components, so the spawners keep
  // their index in the scene.
  bool withManager = true;
};

// The level scene: the controller first, spawners last.
std::string LevelScene(const LevelOptions& o) {
  // The object is left open here, so that the components can be added or left out before the
  // closing brace.
  std::string manager = R"({"name": "Managers")";
  if (o.withManager)
    manager += R"(, "components": [{"type": "GameManager", "fields": {)" + o.managerFields +
               R"(, "waypointsLeft": "WaypointsLeft", "waypointsRight": "WaypointsRight",
                   "TimeSlider": "CanvasPlay/TimeBar"}}])";
  manager += "}";
  // Seven objects, numbers 0 to 6, come before the pasted spawners. kFirstSpawnerIndex and the
  // error paths checked with it rely on this count, so an object added here has to change that
  // constant too.
  return R"({"objects": [)" + manager + R"(,
    {"name": "CanvasPause", "tag": "CanvasPause"},
    {"name": "CanvasPlay", "tag": "CanvasPlay",
     "children": [{"name": "TimeBar", "components": [{"type": "RectNode"}, {"type": "Slider"}]}]},
    {"name": "CanvasGameOver", "tag": "CanvasGameOver"},
    {"name": "CanvasTutorial", "tag": "CanvasTutorial"},
    {"name": "WaypointsLeft", "children": [)" +
         o.leftWaypoints + R"(]},
    {"name": "WaypointsRight", "children": [)" +
         o.rightWaypoints + "]}" + o.spawners + "]}";
}

// Index of the first spawner in LevelScene's objects.
constexpr int kFirstSpawnerIndex = 7;

class SpawnerTest : public gametest::LevelContentTest {
protected:
  // A power of two, so countdowns come out exact.
  static constexpr double kStep = 1.0 / 64.0;

  // kStep is a static constant, so it can be handed to the base class before this object's own
  // part exists.
  SpawnerTest() : LevelContentTest(11, kStep) {}

  void SetUp() override {
    LevelContentTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    content.Write("records/enemies/runner.json",
                  R"({"type": "EnemyStats", "fields": {"scoreValue": 10, "size": 1, "speed": 3, "health": 1}})");
    content.Write("templates/enemies/blob.json", EnemyTemplate("Blob"));
    content.Write("templates/enemies/slug.json", EnemyTemplate("Slug"));
  }

  // Writes the level scene, loads it and runs its first frame (play starts).
  bool StartLevel(const LevelOptions& options) {
    // The scene is written before LoadGame reads it. Without a manager no frame is run; with one,
    // a level has already played one step when the test gets it.
    content.Write("scenes/Game.json", LevelScene(options));
    if (!LoadGame()) return false;
    if (manager) w.StepFrames(1);
    return true;
  }

  // Both lookups are dereferenced unchecked, so the name has to belong to an object in the scene
  // that carries a spawner.
  EnemySpawner& SpawnerNamed(std::string_view name) { return *w.world().Find(name)->Find<EnemySpawner>(); }
  SceneObject& Object(std::string_view path) { return *w.world().Find(path); }
  // Seconds of play the level controller has counted.
  float Played() const { return 1000.0f - manager->timeBeforeEnd; }
};

TEST_F(SpawnerTest, TheFirstEnemyComesAfterTheEditorDelayAndLaterOnesOneToThreeSecondsApart) {
  ASSERT_TRUE(StartLevel({.spawners = ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 0}, 4)}));
  EnemySpawner& spawner = SpawnerNamed("SpawnerLeft");
  ASSERT_TRUE(spawner.canSpawn());

  // Enemies leave at the exits meanwhile, so each is noted as it appears.
  std::vector<float> spawnedAt;
  // References rather than plain pointers, because an enemy that has left may give its address to
  // a later one, which would then be taken for already seen.
  std::vector<engine::Ref<SceneObject>> seen;
  while (Played() < 120.0f) {
    w.StepFrames(1);
    for (const Enemy* enemy : Enemy::Enemies)
      if (std::none_of(seen.begin(), seen.end(), [&](const auto& s) { return s.get() == &enemy->object(); })) {
        spawnedAt.push_back(Played());
        seen.emplace_back(enemy->object());
      }
  }
  // The first enemy comes at 2 s and 118 s remain. Even at the longest gap, 3 + 1/64 s, 39 more
  // fit in (about 117.6 s), which makes 40.
  ASSERT_GE(spawnedAt.size(), 40u);
  EXPECT_FLOAT_EQ(spawnedAt[0], 2.0f);
  // Each starts at the opposite limit, so any gap outside one to three seconds still moves one of
  // them past its bound.
  float shortest = 3.0f, longest = 1.0f;
  for (std::size_t i = 1; i < spawnedAt.size(); ++i) {
    const float gap = spawnedAt[i] - spawnedAt[i - 1];
    shortest = std::min(shortest, gap);
    longest = std::max(longest, gap);
  }
  EXPECT_GE(shortest, 1.0f);
  // Enemies are noticed only at the end of a frame, so a gap is a whole number of steps and can
  // run up to one step over.
  EXPECT_LE(longest, 3.0f + kStep);
  // Both ends of the range have to be approached: a fixed gap of 2 s would pass the two checks
  // above and fail here.
  EXPECT_LT(shortest, 1.2f);
  EXPECT_GT(longest, 2.8f);
}

TEST_F(SpawnerTest, EnemiesAppearOnTheStripFacingForwardAndHeadForTheOppositeSide) {
  LevelOptions level;
  // The interval of 1000 keeps the spawners from acting on their own, so the enemies come from the
  // direct calls below.
  level.spawners = ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 1}, 6, R"(, "spawnInterval": 1000)") + ", " +
                   Spawner("SpawnerRight", "Right", {8, 0.5f, -1}, 4, R"(, "spawnInterval": 1000)");
  ASSERT_TRUE(StartLevel(level));
  // The sides cross over: a spawner on the left may pick either waypoint of the right group, and
  // the other way round.
  const std::map<std::string, std::vector<const SceneObject*>> waypoints{
      {"SpawnerLeft", {&Object("WaypointsRight/R0"), &Object("WaypointsRight/R1")}},
      {"SpawnerRight", {&Object("WaypointsLeft/L0"), &Object("WaypointsLeft/L1")}}};

  for (const auto& [name, targets] : waypoints) {
    SCOPED_TRACE(name);
    EnemySpawner& spawner = SpawnerNamed(name);
    const Vec3 at = spawner.node().position();
    const float half = spawner.node().localScale().z / 2;
    // Started at the opposite ends, so that the first enemy sets both. For SpawnerLeft, at z 1
    // with length 6, the strip runs from -2 to 4.
    float lowest = at.z + half, highest = at.z - half;
    std::set<const SceneObject*> targetsUsed;
    std::set<std::string> kinds;
    for (int i = 0; i < 200; ++i) {
      spawner.SpawnEnemy();
      // The newest enemy is last in the list. No frame runs between the spawn and the checks, so
      // it still stands where it was put.
      const Enemy* enemy = Enemy::Enemies.back();
      const Vec3 p = enemy->node().position();
      ASSERT_EQ(p.x, at.x);
      ASSERT_EQ(p.y, at.y);
      ASSERT_GE(p.z, at.z - half);
      ASSERT_LE(p.z, at.z + half);
      ASSERT_EQ(enemy->node().rotation(), engine::IdentityRotation());
      lowest = std::min(lowest, p.z);
      highest = std::max(highest, p.z);
      ASSERT_TRUE(std::count(targets.begin(), targets.end(), enemy->targetWaypoint.get()));
      targetsUsed.insert(enemy->targetWaypoint.get());
      kinds.insert(enemy->object().name());
    }
    // 200 enemies should come close to both ends; for SpawnerLeft that means one below -1.8 and
    // one above 3.8.
    EXPECT_LT(lowest, at.z - half + 0.2f);
    EXPECT_GT(highest, at.z + half - 0.2f);
    EXPECT_EQ(targetsUsed.size(), 2u);
    EXPECT_EQ(kinds, (std::set<std::string>{"Blob", "Slug"}));
  }
}

TEST_F(SpawnerTest, TheStripIsAsLongAsTheSpawnersOwnZScaleOnly) {
  LevelOptions level;
  // A strip of length 0 leaves a single point. Inner would get a strip 25 long, reaching 12.5
  // either way, if its parent's scale of 50 counted; its own 0.5 allows only 0.25.
  level.spawners = ", " + Spawner("Flat", "Right", {7, 0, 3}, 0) +
                   R"(, {"name": "Stretched", "scale": [1, 1, 50], "children": [)" +
                   Spawner("Inner", "Left", {0, 0, 0.1f}, 0.5f) + "]}";
  ASSERT_TRUE(StartLevel(level));

  for (int i = 0; i < 20; ++i) {
    SpawnerNamed("Flat").SpawnEnemy();
    EXPECT_EQ(Enemy::Enemies.back()->node().position(), Vec3(7, 0, 3));
    Object("Stretched/Inner").Find<EnemySpawner>()->SpawnEnemy();
    // At world z 5 (0.1 under a parent scaled 50), with a strip 0.5 long.
    EXPECT_NEAR(Enemy::Enemies.back()->node().position().z, 5.0f, 0.25f + 1e-5f);
  }
}

TEST_F(SpawnerTest, SpawnersStopAtTheEndOfTheLevelAndWaitWhilePaused) {
  LevelOptions level;
  level.managerFields = R"("timeBeforeEnd": 6, "enemiesPrefabs": ["enemies/blob"])";
  level.spawners = ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 0}, 4);
  ASSERT_TRUE(StartLevel(level));
  EnemySpawner& spawner = SpawnerNamed("SpawnerLeft");

  w.StepSeconds(1.0);
  manager->TogglePause();
  const float countdown = spawner.spawnInterval;
  // Ten seconds outlast both the rest of the countdown and the six-second level, so anything still
  // running during the pause would show.
  w.StepSeconds(10.0);
  EXPECT_TRUE(Enemy::Enemies.empty());
  EXPECT_EQ(spawner.spawnInterval, countdown) << "the countdown waits";

  manager->TogglePause();
  while (Enemy::Enemies.empty() && !manager->gameOver()) w.StepFrames(1);
  // The wait above also ends at game over, so a spawner that never spawns fails here, with about 6
  // seconds played, instead of looping forever.
  EXPECT_FLOAT_EQ(6.0f - manager->timeBeforeEnd, 2.0f) << "two seconds of play, the pause not counted";

  while (!manager->gameOver()) w.StepFrames(1);
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "Game Over!"));
  EXPECT_FALSE(spawner.canSpawn());
  // A copy, since the live list changes as enemies leave. The pointers are only compared, never
  // followed, as their enemies may be gone by then.
  const std::vector<Enemy*> atTheEnd = Enemy::Enemies;
  const float stoppedAt = spawner.spawnInterval;
  // Even with time running again, the end event keeps the spawner idle.
  w.world().time().timeScale(1.0f);
  w.StepSeconds(10.0);
  EXPECT_EQ(spawner.spawnInterval, stoppedAt);
  for (const Enemy* enemy : Enemy::Enemies) EXPECT_TRUE(std::count(atTheEnd.begin(), atTheEnd.end(), enemy));
}

TEST_F(SpawnerTest, ANewStartEventReplacesTheTemplatesAndKeepsTheCountdown) {
  LevelOptions level;
  level.managerFields = R"("timeBeforeEnd": 1000, "enemiesPrefabs": [])";
  level.spawners = ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 0}, 4);
  ASSERT_TRUE(StartLevel(level));
  EnemySpawner& spawner = SpawnerNamed("SpawnerLeft");

  // Without templates nothing comes, yet the countdown re-arms.
  w.StepSeconds(2.5);
  EXPECT_TRUE(Enemy::Enemies.empty());
  // The countdown re-arms at 2 s with at least 1 s. StartLevel's frame and the 2.5 s above take
  // 0.5 s and one step off that; without re-arming it would be below zero.
  EXPECT_GE(spawner.spawnInterval, 1.0f - 0.5f - kStep);
  EXPECT_LE(spawner.spawnInterval, 3.0f);
  // The moment on the play clock when the running countdown ends. A countdown restarted by the new
  // start event would miss it.
  const float next = Played() + spawner.spawnInterval;

  manager->enemiesPrefabs = {db.FindTemplate("enemies/slug")};
  manager->StartFromTutorial();
  while (Enemy::Enemies.empty()) w.StepFrames(1);
  EXPECT_NEAR(Played(), next, kStep);
  EXPECT_EQ(Enemy::Enemies.back()->object().name(), "Slug");
}

TEST_F(SpawnerTest, EnemiesLeaveAtTheirOwnWaypointWithoutScoreAndPassOthers) {
  ASSERT_TRUE(StartLevel({}));
  // A waypoint on the way, of the enemy's own target side, but not its target.
  SceneObject& passing = Object("WaypointsRight/R0");
  // The enemy's straight way from x -5 to R1 at x 10 runs along z 2, right through this waypoint.
  passing.node().position({0, 0, 2});
  SceneObject& target = Object("WaypointsRight/R1");

  SceneObject* made = db.Create(w.world(), *db.FindTemplate("enemies/blob"), {-5, 0, 2}, engine::IdentityRotation());
  Enemy* enemy = made->Find<Enemy>();
  enemy->targetWaypoint = &target;
  // Turns false once the enemy is destroyed. The loops below test it first, so that `enemy` is not
  // followed after that.
  const engine::Ref<SceneObject> handle(*made);
  // Tagged like an enemy but without one: the exit leaves it alone.
  SceneObject& impostor = w.Create("Impostor");
  impostor.tag("Enemy");
  impostor.Attach<engine::SphereCollider>();
  // At R1's position, so it overlaps the very trigger that takes the enemy out.
  impostor.node().position({10, 0, 2});

  while (handle && enemy->node().position().x < 3.0f) w.StepFrames(1);
  // At x 3 the enemy is well clear of the passed waypoint, whose reach ends at 0.5 + 0.4 = 0.9.
  ASSERT_TRUE(handle) << "passed through a waypoint that is not its own";
  while (handle && enemy->node().position().x < 11.0f) w.StepFrames(1);
  // The loop's limit of 11 lies beyond R1's reach of 10.9, so an enemy that got through the exit
  // ends the loop and fails here.
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Enemy::Enemies.empty());
  EXPECT_EQ(manager->score, 0);
  EXPECT_TRUE(w.world().Find("Impostor"));
}

TEST_F(SpawnerTest, SpawnedEnemiesCrossTheFieldAndEachLeavesAtItsOwnWaypoint) {
  LevelOptions level;
  level.spawners =
      ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 0}, 6) + ", " + Spawner("SpawnerRight", "Right", {8, 0, 0}, 6);
  ASSERT_TRUE(StartLevel(level));

  // Holds what is needed after an enemy is gone: its target and the last position at which it was
  // seen alive.
  struct Tracked {
    engine::Ref<SceneObject> object;
    const SceneObject* target;
    Vec3 last;
  };
  std::map<const Enemy*, Tracked> tracked;
  std::vector<std::pair<Vec3, const SceneObject*>> exits;
  const auto track = [&] {
    for (const Enemy* e : Enemy::Enemies)
      if (!tracked.count(e)) tracked[e] = {engine::Ref<SceneObject>(e->object()), e->targetWaypoint.get(), {}};
    // Enemies added just above get their position in this same pass, so `last` is filled before
    // they can vanish. Erasing gives the next entry, so only the other branch steps on.
    for (auto it = tracked.begin(); it != tracked.end();) {
      if (it->second.object) {
        it->second.last = it->second.object->node().position();
        ++it;
      } else {
        exits.emplace_back(it->second.last, it->second.target);
        it = tracked.erase(it);
      }
    }
  };
  for (int frame = 0; frame < 64 * 20; ++frame) {
    w.StepFrames(1);
    track();
  }
  SpawnerNamed("SpawnerLeft").DisallowSpawning();
  SpawnerNamed("SpawnerRight").DisallowSpawning();
  // With spawning off, ten more seconds let the enemies still on the field reach their exits.
  for (int frame = 0; frame < 64 * 10; ++frame) {
    w.StepFrames(1);
    track();
  }

  // Only enemies that left are examined below, so one that missed its waypoint has to be caught
  // here.
  EXPECT_TRUE(Enemy::Enemies.empty());
  ASSERT_GE(exits.size(), 15u);
  for (const auto& [last, target] : exits) {
    // Last seen overlapping its own waypoint's volume (1 wide, enemy radius 0.4).
    const Vec3 t = target->node().position();
    // 0.9 is half the box plus the enemy's radius. The extra 0.05 covers one frame's travel, 3/64
    // or about 0.047 at speed 3.
    EXPECT_LE(std::abs(last.x - t.x), 0.9f + 0.05f);
    EXPECT_LE(std::abs(last.z - t.z), 0.9f + 0.05f);
  }
  EXPECT_EQ(manager->score, 0);
}

TEST_F(SpawnerTest, ASceneWhoseSpawnerCannotBeGivenAWaypointIsRefused) {
  struct Case {
    const char* name;
    LevelOptions level;
    std::string message;
  };
  // Messages are compared whole, so they also have to name the right place: the first spawner and
  // its first component.
  const std::string prefix =
      "scenes/Game.json at /objects/" + std::to_string(kFirstSpawnerIndex) + "/components/0: EnemySpawner on ";
  std::vector<Case> cases;
  {
    LevelOptions o;
    o.spawners = ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 0}, 4);
    o.rightWaypoints = "";
    cases.push_back({"empty group", o,
                     prefix + "\"SpawnerLeft\": GameManager's waypointsRight (\"WaypointsRight\") has no waypoint: "
                              "it needs at least one child"});
  }
  {
    LevelOptions o;
    o.spawners = ", " + Spawner("SpawnerRight", "Right", {8, 0, 0}, 4);
    o.leftWaypoints = "";
    cases.push_back({"empty left group", o,
                     prefix + "\"SpawnerRight\": GameManager's waypointsLeft (\"WaypointsLeft\") has no waypoint: "
                              "it needs at least one child"});
  }
  {
    LevelOptions o;
    o.spawners = ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 0}, 4);
    o.withManager = false;
    cases.push_back({"no level controller", o,
                     prefix + "\"SpawnerLeft\": needs a GameManager in the scene to send its enemies to a waypoint"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, world and database, so that neither content nor log messages
    // carry over from another.
    engine::testing::TempDir folder{"content"};
    folder.Write("records/enemies/runner.json", R"({"type": "EnemyStats"})");
    folder.Write("templates/enemies/blob.json", EnemyTemplate("Blob"));
    folder.Write("templates/enemies/slug.json", EnemyTemplate("Slug"));
    folder.Write("scenes/Game.json", LevelScene(c.level));
    // Refused with the content, before the game could ask for the scene.
    engine::testing::HeadlessWorld world(3, kStep);
    engine::ContentDatabase database(registry);
    EXPECT_FALSE(database.Load(folder.path()));
    EXPECT_EQ(database.error().Text(), c.message);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, c.message)) << ::testing::PrintToString(world.log().messages());
  }
  // An empty group no spawner sends enemies to is no fault.
  LevelOptions harmless;
  // The left spawner sends its enemies to the right group, so nothing needs the empty left one.
  harmless.spawners = ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 0}, 4);
  harmless.leftWaypoints = "";
  EXPECT_TRUE(StartLevel(harmless));
}

TEST_F(SpawnerTest, AGroupEmptiedDuringPlayStopsSpawningWithAnErrorInsteadOfACrash) {
  ASSERT_TRUE(StartLevel({.spawners = ", " + Spawner("SpawnerLeft", "Left", {-8, 0, 0}, 4)}));
  // The group was full when the scene loaded, so the check at loading passed. The loop relies on
  // DestroyNow taking the child out of the group at once.
  SceneObject& group = Object("WaypointsRight");
  while (!group.node().children().empty()) w.world().DestroyNow(*group.child(0));

  // Longer than the first countdown of 2 s, so the spawner does try to spawn.
  w.StepSeconds(2.5);
  EXPECT_TRUE(Enemy::Enemies.empty());
  EXPECT_TRUE(w.log().Contains(LogLevel::Error,
                               "EnemySpawner \"SpawnerLeft\": GameManager's waypointsRight "
                               "(\"WaypointsRight\") has no waypoint: it needs at least one child"));
  // The failed attempt does not switch the spawner off; only the enemy is missing.
  EXPECT_TRUE(SpawnerNamed("SpawnerLeft").canSpawn());
}

}  // namespace
