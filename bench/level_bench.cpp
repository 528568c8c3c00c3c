// The cost of one frame of a level in play, headless: about 200 enemies
// walking and turning across a wide field with their colliders, animators and
// effects, 4 spawners counting down and spawning, and the exits removing the
// enemies that arrive. The field is sized so that spawning and exits balance
// near 200 enemies (4 spawners, one enemy each 2 s on average, 100 s crossing).
//
// BM_PlainEnemyArrays is the floor of that frame's per-enemy work: the same
// maths for each enemy (walk to its waypoint, turn towards its way, pose the
// body's bobbing scale, place the collider's sphere, sized by the walker's
// scale as the engine's is, and its bounding box),
// as one loop over plain arrays, with no objects, components, hooks or
// collision world. Divide each benchmark's time by its `enemies` counter for
// the cost of one enemy.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/headless_world.h"
#include "game/level/Enemy.h"
#include "game/level/GameManager.h"
#include "game/registry.h"

namespace {

constexpr int kEnemies = 200;
constexpr float kHalfField = 50.0f;
// The walker's record: its size is its scale, which sizes its sphere.
constexpr float kWalkerSize = 0.6f;
constexpr float kWalkerRadius = 0.5f;

// The parent folders are made first because an ofstream does not create them. The stream is a
// temporary, so the file is closed and complete when this returns.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A JSON array with six decimals a number: Vec(51, 0, -9) gives "[51.000000, 0.000000,
// -9.000000]".
std::string Vec(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

// Four exits in a column, named W-9, W-3, W3 and W9. Commas go only between them, because the
// caller pastes the result inside a "children" array.
std::string Waypoints(float x) {
  std::string out;
  for (float z : {-9.0f, -3.0f, 3.0f, 9.0f}) {
    if (!out.empty()) out += ", ";
    out += R"({"name": "W)" + std::to_string(static_cast<int>(z)) + R"(", "position": )" + Vec(x, 0, z) + R"(,
      "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
                     {"type": "EnemyEndTrigger"}]})";
  }
  return out;
}

std::string Spawner(const std::string& name, const std::string& side, float x, float z) {
  return R"({"name": ")" + name + R"(", "position": )" + Vec(x, 0, z) + R"(, "scale": [1, 1, 10],
    "components": [{"type": "EnemySpawner", "fields": {"spawnSide": ")" +
         side + R"("}}]})";
}

void WriteLevel(const std::filesystem::path& root) {
  Write(root / "animators/enemy.json", R"({
    "parameters": [{"name": "Dead", "type": "trigger"}],
    "clips": [{"name": "Bob", "curves": [{"path": "", "property": "scale",
               "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [1, 1.1, 1]}]}]}],
    "states": [{"name": "Walk", "clip": "Bob"}, {"name": "Dead"}],
    "transitions": [{"anyState": true, "to": "Dead", "conditions": [{"parameter": "Dead", "mode": "if"}],
                     "duration": 0, "canTransitionToSelf": false}]})");
  Write(root / "records/enemies/walker.json", R"({"type": "EnemyStats", "fields": {"scoreValue": 10, "size": )" +
                                                  std::to_string(kWalkerSize) + R"(, "speed": 1, "health": 2}})");
  Write(root / "templates/enemies/walker.json", R"({"name": "Walker", "tag": "Enemy",
    "components": [
      {"type": "Enemy", "fields": {"enemyStats": "enemies/walker", "capturePattern": "Tap"}},
      {"type": "SphereCollider", "fields": {"radius": )" +
                                                    std::to_string(kWalkerRadius) + R"(}},
      {"type": "Outline", "enabled": false}
    ],
    "children": [
      {"name": "Body", "components": [{"type": "Animator", "fields": {"controller": "enemy"}}]},
      {"name": "Star hit", "components": [{"type": "ParticleSystem", "fields": {"main": {"loop": false}}}]},
      {"name": "Sweat hit", "components": [{"type": "ParticleSystem",
          "fields": {"main": {"loop": false, "playOnAwake": false}}}]}
    ]})");
  const float spawnX = kHalfField - 1.0f;
  Write(root / "scenes/Game.json", R"({"objects": [
    {"name": "Managers", "components": [{"type": "GameManager", "fields": {
        "timeBeforeEnd": 1000000, "enemiesPrefabs": ["enemies/walker"],
        "waypointsLeft": "WaypointsLeft", "waypointsRight": "WaypointsRight", "TimeSlider": "CanvasPlay/TimeBar"}}]},
    {"name": "CanvasPause", "tag": "CanvasPause"},
    {"name": "CanvasPlay", "tag": "CanvasPlay",
     "children": [{"name": "TimeBar", "components": [{"type": "RectNode"}, {"type": "Slider"}]}]},
    {"name": "CanvasGameOver", "tag": "CanvasGameOver"},
    {"name": "CanvasTutorial", "tag": "CanvasTutorial"},
    {"name": "WaypointsLeft", "children": [)" +
                                       Waypoints(-kHalfField - 1.0f) + R"(]},
    {"name": "WaypointsRight", "children": [)" +
                                       Waypoints(kHalfField + 1.0f) + R"(]},
    )" + Spawner("LeftNorth", "Left", -spawnX, 6) +
                                       ", " + Spawner("LeftSouth", "Left", -spawnX, -6) + ", " +
                                       Spawner("RightNorth", "Right", spawnX, 6) + ", " +
                                       Spawner("RightSouth", "Right", spawnX, -6) + "]}");
}

// The constructor does all the work, from writing the content to placing the walkers, and reports
// failure only through ok(), which must be checked before frames are stepped.
class Level {
public:
  // The process id keeps two running benchmarks apart. Within one process the name is the same
  // each time, so only one Level may exist at once: a second would delete the first one's folder.
  Level() : root_(std::filesystem::temp_directory_path() / ("slicefield-level-bench-" + std::to_string(::getpid()))) {
    world_.physics();
    // Comes before Load, which needs the types that the content files name.
    slicefield::RegisterContentTypes(registry_, world_.audio());
    std::filesystem::remove_all(root_);
    WriteLevel(root_);
    ok_ = database_.Load(root_);
    if (!ok_) return;
    world_.world().SetSceneSource(&scenes_);
    auto load = world_.world().BeginLoadScene("Game");
    // Loading moves on as frames are stepped, so it gets at most ten. A load that never began ends
    // the loop at once, and one still unfinished fails the check below.
    for (int i = 0; i < 10 && load && !load->isDone(); ++i) world_.StepFrames(1);
    // The manager is part of the check because PlaceWalkers dereferences it.
    ok_ = load && load->isDone() && !load->failed() && Game::GameManager::instance;
    if (!ok_) return;
    world_.StepFrames(1);
    PlaceWalkers();
  }
  ~Level() {
    // The error_code form does not throw when the folder cannot be removed, as an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  bool ok() const { return ok_; }
  // What the log said, for a level that could not be loaded.
  std::string problems() {
    std::string out;
    for (const auto& message : world_.log().messages()) out += message + "\n";
    return out;
  }
  engine::testing::HeadlessWorld& world() { return world_; }

private:
  // Enemies already on their way, spread over the whole crossing.
  void PlaceWalkers() {
    const engine::Template& walker = *database_.FindTemplate("enemies/walker");
    Game::GameManager& manager = *Game::GameManager::instance;
    engine::Random& random = world_.world().random();
    for (int i = 0; i < kEnemies; ++i) {
      // Even numbers head left and odd ones right, 100 each way.
      const Game::Side towards = i % 2 ? Game::Side::Right : Game::Side::Left;
      // x runs from -48 to 48, so no walker starts inside an exit's box.
      const engine::Vec3 at(random.Range(-kHalfField + 2, kHalfField - 2), 0, random.Range(-11.0f, 11.0f));
      engine::SceneObject* made = database_.Create(world_.world(), walker, at, engine::IdentityRotation());
      engine::SceneNode* target = manager.GetWaypoints(towards);
      made->Find<Game::Enemy>()->targetWaypoint = target ? &target->object() : nullptr;
    }
  }

  // The order matters: the database is built on the registry and the scene source on the database.
  // The world comes last, so it is destroyed first, while the content its objects came from still
  // exists.
  std::filesystem::path root_;
  engine::Registry registry_;
  engine::ContentDatabase database_{registry_};
  engine::ContentSceneSource scenes_{database_};
  engine::testing::HeadlessWorld world_{5};
  bool ok_ = false;
};

void BM_LevelFrame(benchmark::State& state) {
  // Built outside the timed loop and anew each time the library calls this function, so every run
  // starts from the same placement and none inherits a drifted count.
  Level level;
  if (!level.ok()) {
    const std::string why = "the benchmark level could not be loaded:\n" + level.problems();
    state.SkipWithError(why.c_str());
    return;
  }
  double enemies = 0.0;
  for (auto _ : state) {
    level.world().StepFrames(1);
    // The average shows whether the field held near 200; times from runs with different averages
    // are not comparable.
    enemies += static_cast<double>(Game::Enemy::Enemies.size());
  }
  state.counters["enemies"] = enemies / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);
// Fixed counts, for counting instructions where wall time is too noisy: the
// instructions of one frame are the difference of the two runs over 800.
BENCHMARK(BM_LevelFrame)->Name("BM_LevelFrame/fixed")->Iterations(200)->Unit(benchmark::kMicrosecond);
// Both runs pay the same set-up, so subtracting cancels it: the count for 1,000 frames less that
// for 200 leaves 800 frames.
BENCHMARK(BM_LevelFrame)->Name("BM_LevelFrame/fixed")->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The enemies of BM_LevelFrame as arrays, one entry per enemy.
struct PlainEnemies {
  std::vector<engine::Vec3> position, target;
  std::vector<engine::Quat> rotation;
  std::vector<float> speed, clipTime;
  std::vector<engine::Vec3> bodyScale;
  // The walker's own scale (its size), which the collider's sphere takes on.
  std::vector<engine::Vec3> scale;
  // The collider: a sphere of radius kWalkerRadius on the walker, and its box.
  std::vector<engine::Vec3> sphereCentre, boxMin, boxMax;
  std::vector<float> sphereRadius;

  explicit PlainEnemies(int count) {
    engine::Random random(5);
    for (int i = 0; i < count; ++i) {
      position.emplace_back(random.Range(-kHalfField + 2, kHalfField - 2), 0.0f, random.Range(-11.0f, 11.0f));
      target.emplace_back(i % 2 ? kHalfField + 1.0f : -kHalfField - 1.0f, 0.0f, random.Range(-9.0f, 9.0f));
      rotation.push_back(engine::IdentityRotation());
      speed.push_back(1.0f);
      clipTime.push_back(random.Range(0.0f, 1.0f));
    }
    bodyScale.resize(position.size(), engine::Vec3(1.0f));
    scale.resize(position.size(), engine::Vec3(kWalkerSize));
    sphereCentre.resize(position.size());
    boxMin.resize(position.size());
    boxMax.resize(position.size());
    sphereRadius.resize(position.size());
  }

  void Step(float frameTime) {
    const float maxDegrees = 360.0f * frameTime;
    for (std::size_t i = 0; i < position.size(); ++i) {
      // Walk; one that reached its exit starts again from the other side, as
      // the level's exits and spawners balance.
      engine::Vec2 d(target[i].x - position[i].x, target[i].z - position[i].z);
      float length = glm::length(d);
      if (length < 1.0f) {
        position[i].x = -target[i].x;
        d.x = target[i].x - position[i].x;
        length = glm::length(d);
      }
      d = length > 0.00001f ? d / length : engine::Vec2(0.0f);
      const engine::Vec3 direction(d.x, 0.0f, d.y);
      position[i] += direction * speed[i] * frameTime;
      // Turn.
      const engine::Quat facing = engine::HeadingRotation(direction);
      const float c = std::abs(glm::dot(rotation[i], facing));
      if (c > 0.999999f) {
        rotation[i] = facing;
      } else {
        const float angle = glm::degrees(2.0f * std::acos(c));
        rotation[i] = engine::Slerp(rotation[i], facing, std::min(1.0f, maxDegrees / angle));
      }
      // Pose: the looping one-second bob between two keys.
      float t = clipTime[i] + frameTime;
      if (t >= 1.0f) t -= 1.0f;
      clipTime[i] = t;
      bodyScale[i] = glm::mix(engine::Vec3(1.0f), engine::Vec3(1.0f, 1.1f, 1.0f), t);
      // The collider: the sphere where the node now is, as large as the
      // walker's largest scale makes it, and its box.
      const engine::Mat4 world = glm::translate(engine::Mat4(1.0f), position[i]) * glm::mat4_cast(rotation[i]);
      sphereCentre[i] = engine::Vec3(world[3]);
      sphereRadius[i] = kWalkerRadius * std::max({scale[i].x, scale[i].y, scale[i].z});
      boxMin[i] = sphereCentre[i] - engine::Vec3(sphereRadius[i]);
      boxMax[i] = sphereCentre[i] + engine::Vec3(sphereRadius[i]);
    }
  }
};

void BM_PlainEnemyArrays(benchmark::State& state) {
  PlainEnemies enemies(kEnemies);
  for (auto _ : state) {
    enemies.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(enemies.boxMin.data());
    benchmark::ClobberMemory();
  }
  state.counters["enemies"] = static_cast<double>(kEnemies);
}
BENCHMARK(BM_PlainEnemyArrays)->Unit(benchmark::kMicrosecond);

}  // namespace
