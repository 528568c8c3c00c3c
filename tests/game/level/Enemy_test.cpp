/*
 * Checks Enemy inside a headless world that advances 1/64 s per frame. The fixture writes stat
 * records, enemy templates and a small level scene as content, loads them and waits until the
 * level controller is playing. Tests then spawn enemies from the templates, act on them directly
 * and step frames, because walking, turning, timers and deferred removal move on only with the
 * world. Score is read from the controller, sounds from the audio history and complaints from the
 * log. The enemy list is static, so tests compare it with its size at their start rather than with
 * zero.
 */
#include "game/level/Enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/null/null_audio_backend.h"
#include "engine/core/log_sinks.h"
#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "engine/render/animator.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/testing/headless_world.h"
#include "game/level/GameManager.h"
#include "tests/game/level_content_test.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using Game::Enemy;
using Game::GameManager;

// A power of two, so walked distances and timer waits come out exact.
constexpr double kStep = 1.0 / 64.0;
// Must stay the inverse of kStep, since tests use it to turn spans of time into frame counts, such
// as a quarter second into 16 frames.
constexpr int kFramesPerSecond = 64;

// An enemy as the editor makes one: the animator sits on a child, the kill
// effect is shown by the enemy, the sweat effect waits to be played.
std::string FullTemplate(const std::string& name, const std::string& stats, const std::string& pattern) {
  // The three arguments are spliced into the JSON unescaped, so they must not contain quotes or
  // backslashes.
  return R"({"name": ")" + name + R"(", "tag": "Enemy",
    "components": [
      {"type": "Enemy", "fields": {"enemyStats": ")" +
         stats + R"(", "capturePattern": ")" + pattern + R"(",
                                   "hitSound": "enemy_hit", "deathSound": "enemy_destroyed"}},
      {"type": "SphereCollider", "fields": {"radius": 0.5}},
      {"type": "Outline", "enabled": false}
    ],
    "children": [
      {"name": "Body", "components": [{"type": "Animator", "fields": {"controller": "enemy"}}]},
      {"name": "Star hit", "components": [{"type": "ParticleSystem", "fields": {"main": {"duration": 0.5, "loop": false}}}]},
      {"name": "Sweat hit", "components": [{"type": "ParticleSystem",
          "fields": {"main": {"duration": 0.5, "loop": false, "playOnAwake": false}}}]}
    ]})";
}

// The pieces the level controller needs; nothing spawns.
constexpr const char* kLevelScene = R"({"objects": [
  {"name": "Managers", "components": [{"type": "GameManager",
      "fields": {"timeBeforeEnd": 1000, "TimeSlider": "CanvasPlay/TimeBar"}}]},
  {"name": "Sound", "components": [{"type": "AudioSource"}, {"type": "SoundManager"}]},
  {"name": "CanvasPause", "tag": "CanvasPause"},
  {"name": "CanvasPlay", "tag": "CanvasPlay",
   "children": [{"name": "TimeBar", "components": [{"type": "RectNode"}, {"type": "Slider"}]}]},
  {"name": "CanvasGameOver", "tag": "CanvasGameOver"},
  {"name": "CanvasTutorial", "tag": "CanvasTutorial"}
]})";

// Runs outline flashes the way the cursor controller does: on itself.
class Flasher : public engine::Component {
public:
  // The routine belongs to the Flasher, not to the enemy, so it keeps running when the enemy is
  // destroyed in the middle of a flash.
  void Flash(Enemy& enemy) { StartRoutine(enemy.ShowOutline()); }
};

// Gives each test a loaded level in play and four kinds of enemy to spawn: two complete ones, one
// without the optional parts and one without stats.
class EnemyTest : public gametest::LevelContentTest {
protected:
  EnemyTest() : LevelContentTest(7, kStep) {}

  void SetUp() override {
    LevelContentTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;

    WriteEnemyBasics();
    // Health 1 makes the first hit a kill, and a size other than 1 makes the scaling visible.
    content.Write("records/enemies/runner.json",
                  R"({"type": "EnemyStats", "fields": {"scoreValue": 10, "size": 0.5, "speed": 3, "health": 1}})");
    // Health 3 leaves room for two stuns before the third hit kills.
    content.Write("records/enemies/tough.json",
                  R"({"type": "EnemyStats", "fields": {"scoreValue": 25, "size": 1, "speed": 3, "health": 3}})");
    content.Write("templates/enemies/blob.json", FullTemplate("Blob", "enemies/runner", "Tap"));
    content.Write("templates/enemies/tank.json", FullTemplate("Tank", "enemies/tough", "Circle"));
    // Has no outline, no effect children and no sounds, to show that an enemy copes without them.
    content.Write("templates/enemies/bare.json", R"({"name": "Bare", "tag": "Enemy",
        "components": [{"type": "Enemy", "fields": {"enemyStats": "enemies/tough", "capturePattern": "Cut"}},
                       {"type": "SphereCollider"}],
        "children": [{"name": "Body", "components": [{"type": "Animator", "fields": {"controller": "enemy"}}]}]})");
    // The scale of 2 lets a test see that an enemy without stats keeps the size its template gave
    // it.
    content.Write("templates/enemies/blank.json",
                  R"({"name": "Blank", "tag": "Enemy", "scale": [2, 2, 2], "components": [{"type": "Enemy"}]})");
    content.Write("scenes/Game.json", kLevelScene);
    ASSERT_TRUE(LoadGame());
    // One frame lets the controller start, so that the state check below sees a level in play.
    w.StepFrames(1);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->state(), Game::State::Playing);
    // Drops sounds made so far, so that Played() lists only what the test itself causes.
    w.audioHistory().ClearHistory();
  }

  // Made from its template as a spawner does, then sent to `target`.
  Enemy& Spawn(std::string_view name, Vec3 at, SceneObject* target) {
    // The name must be that of a template written by SetUp, as the lookup result is dereferenced
    // at once. Creation work runs inside Create, which is why tests can check the enemy list and
    // the size without stepping a frame.
    SceneObject* object = db.Create(w.world(), *db.FindTemplate(name), at, engine::IdentityRotation());
    // EXPECT is used because the ASSERT macros need a function that returns void.
    EXPECT_NE(object, nullptr);
    Enemy* enemy = object->Find<Enemy>();
    EXPECT_NE(enemy, nullptr);
    enemy->targetWaypoint = target;
    return *enemy;
  }
  SceneObject& Waypoint(Vec3 at) {
    SceneObject& waypoint = w.Create("Waypoint");
    waypoint.node().position(at);
    return waypoint;
  }
  // Compares addresses without following the pointer, so it can also be asked about an enemy that
  // has already been destroyed.
  static bool Listed(const Enemy* enemy) {
    return std::find(Enemy::Enemies.begin(), Enemy::Enemies.end(), enemy) != Enemy::Enemies.end();
  }
  std::vector<std::string> Played() {
    std::vector<std::string> clips;
    for (const auto& sound : w.audioHistory().history()) clips.push_back(sound.clip);
    return clips;
  }
  // How far the enemy walks in the next frame.
  float StepDistance(const Enemy& enemy) {
    // Measuring moves the whole world on by one frame, so each call also uses up 1/64 s of every
    // stun, flash and removal timer.
    const Vec3 before = enemy.node().position();
    w.StepFrames(1);
    return glm::length(enemy.node().position() - before);
  }
  // Collects warnings and errors. The one about PlayerStatsManager is left out because the level
  // scene here has no such component, so it says nothing about the enemy.
  std::vector<std::string> Problems() {
    std::vector<std::string> out;
    for (const auto& record : w.log().records())
      if (record.level != LogLevel::Info && record.message != "PlayerStatsManager instance is null!")
        out.push_back(record.message);
    return out;
  }
};

TEST_F(EnemyTest, CreationListsTheEnemyInOrderSizesItAndHidesTheKillEffect) {
  SceneObject& target = Waypoint({10, 0, 0});
  // The list is shared by the whole process, so positions are counted from its present end.
  const std::size_t before = Enemy::Enemies.size();
  Enemy& first = Spawn("enemies/blob", {0, 0, 0}, &target);
  Enemy& second = Spawn("enemies/tank", {0, 0, 2}, &target);

  ASSERT_EQ(Enemy::Enemies.size(), before + 2);
  EXPECT_EQ(Enemy::Enemies[before], &first);
  EXPECT_EQ(Enemy::Enemies[before + 1], &second);
  EXPECT_EQ(first.node().localScale(), Vec3(0.5f));
  EXPECT_EQ(second.node().localScale(), Vec3(1.0f));
  EXPECT_FALSE(first.object().FindChild("Star hit")->active());
  // The two effects are hidden in different ways: the sweat object stays active and merely has not
  // been played yet.
  EXPECT_TRUE(first.object().FindChild("Sweat hit")->active());
  EXPECT_FALSE(first.isDead);
  EXPECT_FALSE(first.isCaptured);
  EXPECT_EQ(second.capturePattern, Game::PatternType::Circle);

  // Leaving the game (here: an exit) takes the enemy off the list; the others keep their order.
  w.world().Destroy(first.object());
  // Destroy takes effect during the next frame, so the list is checked only after one.
  w.StepFrames(1);
  ASSERT_EQ(Enemy::Enemies.size(), before + 1);
  EXPECT_EQ(Enemy::Enemies[before], &second);
}

// The target lies 4.75 higher than the enemy. If height counted in the direction, x would reach
// about 2.9966 instead of 3 and miss the tolerance, and y would rise.
TEST_F(EnemyTest, WalksAtItsSpeedOnTheGroundAndNeverChangesHeight) {
  Enemy& enemy = Spawn("enemies/blob", {0, 0.25f, 0}, &Waypoint({100, 5, 0}));
  w.StepFrames(kFramesPerSecond);
  EXPECT_NEAR(enemy.node().position().x, 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(enemy.node().position().y, 0.25f);
  EXPECT_FLOAT_EQ(enemy.node().position().z, 0.0f);
}

TEST_F(EnemyTest, TurnsTowardsItsWayAboutTheVerticalAxisAtMost360DegreesPerSecond) {
  // The target lies straight behind: half a turn takes half a second.
  Enemy& enemy = Spawn("enemies/blob", {0, 0, 0}, &Waypoint({0, 0, -50}));
  // 16 frames are 0.25 s, and 0.25 s at 360 degrees per second is 90 degrees.
  w.StepFrames(kFramesPerSecond / 4);
  const Vec3 quarter = enemy.node().forward();
  EXPECT_NEAR(quarter.y, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(quarter, engine::kForward))), 90.0f, 0.01f);
  w.StepFrames(kFramesPerSecond / 4);
  EXPECT_NEAR(enemy.node().forward().z, -1.0f, 1e-5f);

  // Heading diagonally, the enemy ends up facing its way with its up still up.
  Enemy& diagonal = Spawn("enemies/blob", {0, 0, 0}, &Waypoint({30, 0, 30}));
  // The 45 degrees need only 8 frames. The other 24 show that the turn stops at the goal instead
  // of swinging past it.
  w.StepFrames(kFramesPerSecond / 2);
  const Vec3 forward = diagonal.node().forward();
  EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(diagonal.node().up().y, 1.0f, 1e-5f);
  EXPECT_NEAR(diagonal.node().position().y, 0.0f, 1e-6f);
}

TEST_F(EnemyTest, StandsStillWithoutAReachableTarget) {
  // Exactly above its own ground position; then a target that is destroyed; then none at all.
  Enemy& above = Spawn("enemies/blob", {2, 0, 3}, &Waypoint({2, 4, 3}));
  SceneObject& doomed = Waypoint({50, 0, 5});
  Enemy& orphan = Spawn("enemies/blob", {0, 0, 5}, &doomed);
  Enemy& aimless = Spawn("enemies/blob", {0, 0, 7}, nullptr);
  // The waypoint still exists for part of the next frame, so the orphan takes one step of 3/64 =
  // 0.046875 before it stops.
  w.world().Destroy(doomed);
  w.StepFrames(kFramesPerSecond);

  // The horizontal way to this target has length zero. Exact equality also catches a NaN, which
  // normalizing such a vector would bring into the position or rotation.
  EXPECT_EQ(above.node().position(), Vec3(2, 0, 3));
  EXPECT_EQ(above.node().rotation(), engine::IdentityRotation());
  EXPECT_NEAR(orphan.node().position().x, 3.0f / kFramesPerSecond, 1e-6f);  // the frame before it went
  EXPECT_EQ(aimless.node().position(), Vec3(0, 0, 7));
}

TEST_F(EnemyTest, WalksTowardsWhereItsWaypointIsNowAfterTheWaypointOrItsGroupMoves) {
  // The waypoint sits in a group, as a level's do. Each case moves
  // something between two frames; the next step must head for the
  // waypoint's world position as it is then.
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; whatever they change
    // comes in as an argument.
    void (*change)(SceneObject& group, SceneObject& waypoint, SceneObject& other, Enemy& enemy);
  };
  const Case cases[] = {
      {"the waypoint moves",
       [](SceneObject&, SceneObject& waypoint, SceneObject&, Enemy&) {
         // The group stands at (0, 0, 10), so the waypoint's world position goes from (40, 0, 10)
         // to (0, 0, 50).
         waypoint.node().localPosition({0, 0, 40});
       }},
      {"its group moves",
       [](SceneObject& group, SceneObject&, SceneObject&, Enemy&) {
         group.node().position({-30, 0, 0});
       }},
      {"its group turns",
       [](SceneObject& group, SceneObject&, SceneObject&, Enemy&) {
         group.node().localEulerAngles({0, 90, 0});
       }},
      {"it joins another group", [](SceneObject&, SceneObject& waypoint, SceneObject& other,
                                    Enemy&) { waypoint.node().Reparent(&other.node(), false); }},
      {"the enemy is sent elsewhere",
       [](SceneObject&, SceneObject&, SceneObject& other, Enemy& enemy) { enemy.targetWaypoint = &other; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& group = w.Create("Waypoints");
    group.node().position({0, 0, 10});
    SceneObject& waypoint = w.Create("Waypoint", &group);
    waypoint.node().localPosition({40, 0, 0});
    SceneObject& other = w.Create("Other");
    other.node().position({0, 0, -40});
    Enemy& enemy = Spawn("enemies/blob", {0, 0, 0}, &waypoint);
    // Walking a few frames first means that a target position remembered from before the change
    // would show up as a wrong step.
    w.StepFrames(3);

    c.change(group, waypoint, other, enemy);
    // Read after the change and through the enemy, since the last case swaps the waypoint itself.
    const Vec3 target = enemy.targetWaypoint->node().position();
    const Vec3 before = enemy.node().position();
    w.StepFrames(1);
    const Vec3 walked = enemy.node().position() - before;
    const Vec3 way = target - before;
    // One frame covers 3/64 along the way flattened to the ground, whatever the distance left.
    const Vec3 expected = glm::normalize(Vec3(way.x, 0.0f, way.z)) * 3.0f / static_cast<float>(kFramesPerSecond);
    EXPECT_NEAR(walked.x, expected.x, 1e-5f);
    EXPECT_NEAR(walked.z, expected.z, 1e-5f);
    // The frame after these calls carries out the removals, so the next case starts without this
    // case's objects.
    w.world().Destroy(enemy.object());
    w.world().Destroy(group);
    w.world().Destroy(other);
    w.StepFrames(1);
  }
}

// The kill itself, its score, sound and effect happen within TakeDamage; the pop, the animation
// and the removal need frames.
TEST_F(EnemyTest, AKillingHitPlaysTheDeathSoundScoresShowsTheEffectAndRemovesTheEnemyLater) {
  Enemy& enemy = Spawn("enemies/blob", {0, 0, 0}, &Waypoint({50, 0, 0}));
  SceneObject& root = enemy.object();
  auto* animator = root.FindChild("Body")->Find<engine::Animator>();
  auto* effect = root.FindChild("Star hit");
  // Turns false once the object is gone, whereas the plain references above would dangle.
  const engine::Ref<SceneObject> handle(root);
  const float x = enemy.node().position().x;

  enemy.TakeDamage();
  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(manager->score, 10);
  EXPECT_EQ(Played(), std::vector<std::string>{"enemy_destroyed"});
  EXPECT_TRUE(effect->active());
  EXPECT_TRUE(effect->Find<engine::ParticleSystem>()->isPlaying());

  // The pop grows the enemy to one and a half times its size, then it shrinks.
  float largest = 0.0f;
  // 38 frames are 0.59375 s, the last whole frame before the removal at 0.6 s.
  for (int frame = 0; frame < 38; ++frame) {
    w.StepFrames(1);
    largest = std::max(largest, root.node().localScale().x);
  }
  EXPECT_TRUE(animator->currentState().IsName("Dead"));
  // The size is 0.5, so the peak is 0.75. The tolerance is there because frames sample the pop and
  // may miss its exact top.
  EXPECT_NEAR(largest, 0.75f, 0.02f);
  EXPECT_LT(root.node().localScale().x, 0.5f);
  EXPECT_EQ(enemy.node().position().x, x) << "a dead enemy stops walking";
  EXPECT_TRUE(Listed(&enemy)) << "listed until its object goes, 0.6 s after the kill";

  w.StepFrames(1);  // 39/64 s > 0.6 s
  EXPECT_FALSE(handle);
  EXPECT_FALSE(Listed(&enemy));
  EXPECT_EQ(manager->score, 10);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(EnemyTest, HitsThatLeaveHealthStunWithTheHitSoundAndTheLastOneKills) {
  Enemy& enemy = Spawn("enemies/tank", {0, 0, 0}, &Waypoint({50, 0, 0}));
  auto* sweat = enemy.object().FindChild("Sweat hit")->Find<engine::ParticleSystem>();
  ASSERT_FALSE(sweat->isPlaying());

  enemy.TakeDamage();
  EXPECT_TRUE(sweat->isPlaying());
  // Longer than the 0.4 s stun, so the next hit lands on an enemy that has recovered.
  w.StepSeconds(0.5);
  enemy.TakeDamage();
  EXPECT_FALSE(enemy.isDead);
  // Hits score nothing by themselves; the 25 points come with the kill.
  EXPECT_EQ(manager->score, 0);
  w.StepSeconds(0.5);
  enemy.TakeDamage();
  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(manager->score, 25);
  EXPECT_EQ(Played(), (std::vector<std::string>{"enemy_hit", "enemy_hit", "enemy_destroyed"}));
}

TEST_F(EnemyTest, ADeadEnemyIgnoresHitsButAnotherKillScoresAgain) {
  Enemy& enemy = Spawn("enemies/blob", {0, 0, 0}, &Waypoint({50, 0, 0}));
  enemy.TakeDamage();
  w.StepFrames(3);
  enemy.TakeDamage();
  EXPECT_EQ(manager->score, 10);
  EXPECT_EQ(Played(), std::vector<std::string>{"enemy_destroyed"});

  // Unlike TakeDamage, KillEnemy does not check for an enemy that is already dead, so the 10
  // points are added again.
  enemy.KillEnemy();
  EXPECT_EQ(manager->score, 20);
  // The second kill does not put the removal off.
  const engine::Ref<SceneObject> handle(enemy.object());
  // Three frames have passed, so this wait ends about 0.616 s after the first kill. A removal
  // timed from the second kill would come only at about 0.647 s.
  w.StepSeconds(0.6 - 3 * kStep + kStep);
  EXPECT_FALSE(handle);
}

TEST_F(EnemyTest, StunsOverlapAndTheFirstToEndRestoresFullSpeed) {
  Enemy& enemy = Spawn("enemies/tank", {0, 0, 0}, &Waypoint({50, 0, 0}));
  // 3/64 = 0.046875 per frame. Each stun divides the speed by 5, giving 0.009375 for one and
  // 0.001875 for two.
  constexpr float kFull = 3.0f / kFramesPerSecond;
  EXPECT_FLOAT_EQ(StepDistance(enemy), kFull);

  enemy.TakeDamage();
  w.StepFrames(5);
  EXPECT_NEAR(StepDistance(enemy), kFull / 5, 1e-6f);  // frame 6, 0.09375 s after the hit
  enemy.TakeDamage();
  // At 1/25 until the first stun's 0.4 s are up (frame 26, whose walk came first).
  for (int frame = 7; frame <= 26; ++frame) ASSERT_NEAR(StepDistance(enemy), kFull / 25, 1e-6f) << frame;
  // The second stun runs out near frame 32, inside this range. The speed must stay at 3 there, so
  // the end of a stun sets the full speed and does not multiply it by 5.
  for (int frame = 27; frame <= 40; ++frame) ASSERT_NEAR(StepDistance(enemy), kFull, 1e-6f) << frame;
}

TEST_F(EnemyTest, ACapturedEnemyStandsForGoodButCanStillBeHitAndKilled) {
  // The target lies behind, so an enemy that was still active would change both its position and
  // its facing.
  Enemy& enemy = Spawn("enemies/tank", {0, 0, 0}, &Waypoint({0, 0, -50}));
  w.StepFrames(4);
  const Vec3 position = enemy.node().position();
  const engine::Quat facing = enemy.node().rotation();

  enemy.Capture();
  EXPECT_TRUE(enemy.isCaptured);
  // The end of a stun restores the speed, which must not set a captured enemy walking again.
  enemy.TakeDamage();
  w.StepSeconds(1.0);  // the stun is long over
  EXPECT_EQ(enemy.node().position(), position);
  EXPECT_EQ(enemy.node().rotation(), facing);

  // With the hit taken before the wait these make three, which uses up the tank's health.
  enemy.TakeDamage();
  enemy.TakeDamage();
  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(manager->score, 25);
}

TEST_F(EnemyTest, AWrongGestureFlashesTheOutlineAndOverlappingFlashesShareIt) {
  Enemy& enemy = Spawn("enemies/blob", {0, 0, 0}, &Waypoint({50, 0, 0}));
  auto* outline = enemy.Find<engine::Outline>();
  // The flashes need an owner of their own, as the cursor controller is in the game.
  auto& cursor = w.Create("Cursor").Attach<Flasher>();
  ASSERT_FALSE(outline->enabled());

  cursor.Flash(enemy);
  EXPECT_TRUE(outline->enabled());
  w.StepFrames(25);  // 0.39 s
  cursor.Flash(enemy);
  w.StepFrames(25);  // 0.78 s after the first
  EXPECT_TRUE(outline->enabled());
  // Now 52 frames or 0.8125 s after the first flash began, just past its 0.8 s.
  w.StepFrames(2);
  EXPECT_FALSE(outline->enabled()) << "the first flash's end switches the shared effect off";
  // Passes the end of the second flash, due near frame 77, which must find the outline already off
  // and leave no routine behind.
  w.StepFrames(30);
  EXPECT_FALSE(outline->enabled());
  EXPECT_EQ(w.world().routineCount(), 0u);
}

TEST_F(EnemyTest, AFlashOutlivesAnEnemyKilledDuringIt) {
  Enemy& enemy = Spawn("enemies/blob", {0, 0, 0}, &Waypoint({50, 0, 0}));
  auto& cursor = w.Create("Cursor").Attach<Flasher>();
  const engine::Ref<SceneObject> handle(enemy.object());

  cursor.Flash(enemy);
  w.StepSeconds(0.1);
  enemy.KillEnemy();  // removed 0.6 s later, before the flash ends
  // About 0.75 s into the flash: the enemy went at about 0.7 s, and the routine still has to wake
  // at 0.8 s.
  w.StepSeconds(0.65);
  ASSERT_FALSE(handle);
  w.StepSeconds(0.5);
  // The routine has to reach its end although the outline it would switch off is gone.
  EXPECT_EQ(w.world().routineCount(), 0u);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(EnemyTest, ATemplateWithoutEffectsOrOutlineKillsStunsAndFlashesQuietly) {
  Enemy& enemy = Spawn("enemies/bare", {0, 0, 0}, &Waypoint({50, 0, 0}));
  auto& cursor = w.Create("Cursor").Attach<Flasher>();
  cursor.Flash(enemy);
  enemy.TakeDamage();
  // Two hits in the same frame both count, so together with the one after the wait they use up
  // health 3.
  enemy.TakeDamage();
  w.StepSeconds(0.5);
  enemy.TakeDamage();
  EXPECT_TRUE(enemy.isDead);
  EXPECT_EQ(manager->score, 25);
  // No clips on this kind: the sound player's channel is cut and plays nothing.
  EXPECT_TRUE(Played().empty());
  // Long enough to include the removal, so trouble there would also be logged.
  w.StepSeconds(1.0);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(EnemyTest, AnEnemyWithoutStatsAnimatorOrLevelControllerIsReportedInsteadOfCrashing) {
  Enemy& enemy = Spawn("enemies/blank", {1, 0, 1}, &Waypoint({50, 0, 0}));
  EXPECT_TRUE(w.log().Contains(LogLevel::Error,
                               "Enemy \"Blank\" has no enemyStats: it stands still and dies at the first hit"));
  EXPECT_EQ(enemy.node().localScale(), Vec3(2.0f));
  w.StepSeconds(1.0);
  EXPECT_EQ(enemy.node().position(), Vec3(1, 0, 1));

  const engine::Ref<SceneObject> handle(enemy.object());
  // Removed at once rather than at the next frame, so the hit below already finds no controller.
  w.world().DestroyNow(*w.world().Find("Managers"));
  enemy.TakeDamage();
  EXPECT_TRUE(enemy.isDead);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Enemy \"Blank\" was killed with no GameManager to score it"));
  w.StepSeconds(1.0);
  EXPECT_FALSE(handle);
}

TEST_F(EnemyTest, PauseFreezesWalkingStunsFlashesAndTheRemoval) {
  Enemy& walker = Spawn("enemies/tank", {0, 0, 0}, &Waypoint({50, 0, 0}));
  Enemy& doomed = Spawn("enemies/blob", {0, 0, 4}, &Waypoint({50, 0, 4}));
  auto* outline = walker.Find<engine::Outline>();
  auto& cursor = w.Create("Cursor").Attach<Flasher>();
  const engine::Ref<SceneObject> handle(doomed.object());
  const double start = w.world().time().time();
  // This clock stands still while the time scale is 0, so spans measured with it count play only.
  const auto scaledSinceStart = [&] { return w.world().time().time() - start; };

  walker.TakeDamage();
  cursor.Flash(walker);
  doomed.KillEnemy();
  // 0.1875 s of play, so the stun, the flash and the removal are all still running when the pause
  // begins.
  w.StepFrames(12);
  manager->TogglePause();
  // The pop applies the progress of the last frame of play in the first paused one.
  w.StepFrames(1);
  const double frozenAt = scaledSinceStart();
  const float x = walker.node().position().x;
  const float scale = doomed.node().localScale().x;
  // Far longer than any of the timers, so one that ran on real time would have ended by now.
  w.StepSeconds(5.0);
  EXPECT_EQ(scaledSinceStart(), frozenAt);
  EXPECT_EQ(walker.node().position().x, x);
  EXPECT_EQ(doomed.node().localScale().x, scale);
  EXPECT_TRUE(handle);
  EXPECT_TRUE(outline->enabled());

  // After resuming, every timer ends after its own span of play.
  manager->TogglePause();
  // -1 means not seen yet, so only the first frame that shows each end is recorded.
  double stunEnded = -1, removed = -1, flashEnded = -1;
  for (int frame = 0; frame < 128; ++frame) {
    const float walked = StepDistance(walker);
    // Half of full speed lies well between the stunned step of 0.009375 and the full one of
    // 0.046875.
    if (stunEnded < 0 && walked > 3.0f / kFramesPerSecond / 2) stunEnded = scaledSinceStart();
    if (removed < 0 && !handle) removed = scaledSinceStart();
    if (flashEnded < 0 && !outline->enabled()) flashEnded = scaledSinceStart();
  }
  // A timer is seen in the frame after it ran out.
  EXPECT_NEAR(stunEnded, 0.4 + kStep, kStep);
  EXPECT_NEAR(removed, 0.6, kStep);
  EXPECT_NEAR(flashEnded, 0.8, kStep);
}

}  // namespace
