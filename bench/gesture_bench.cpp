// What the gestures cost per frame.
//
// BM_ClosedCircleIncremental / BM_ClosedCirclePairwise: the closed-circle
// test on a trail of 1,000 points that, like a held stroke, gains a point at
// its new end and loses one at its old end every frame, and never crosses
// itself (the worst case: no crossing ends the search early). The pairwise
// scan tries every pair; the index tries the new segment only.
//
// BM_GestureLevelFrame: one headless frame of the second level of the shipped
// content with 200 walking enemies, 4 spawners, a 500-point trail and a fast
// cut under way through the pointer. BM_StillLevelFrame: the same level and
// enemies with the pointer left alone, the floor the cut's frame is read
// against (what the gestures add is the difference).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"
#include "engine/core/screen.h"
#include "engine/input/pointer_action.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/platform/memory_key_value_store.h"
#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/headless_world.h"
#include "game/gestures/CirclePatternDetector.h"
#include "game/gestures/CursorController.h"
#include "game/gestures/CutPatternDetector.h"
#include "game/gestures/TrailCrossingIndex.h"
#include "game/level/Enemy.h"
#include "game/level/GameManager.h"
#include "game/registry.h"
#include "game/shell/StartGame.h"

namespace {

using engine::Vec3;

// Points along an outward spiral, 0.03 apart, its arms 0.05 apart: a long held stroke that never crosses itself.
class Spiral {
public:
  Vec3 Next() {
    const float radius = 0.05f + 0.05f * angle_ / 6.2831853f;
    const Vec3 p(radius * std::cos(angle_), 8.0f + radius * std::sin(angle_), -6.0f);
    angle_ += 0.03f / radius;
    return p;
  }

private:
  float angle_ = 0.0f;
};

std::vector<Vec3> StartTrail(Spiral& spiral, int points) {
  std::vector<Vec3> trail;
  for (int i = 0; i < points; ++i) trail.push_back(spiral.Next());
  return trail;
}

void Advance(Spiral& spiral, std::vector<Vec3>& trail) {
  trail.erase(trail.begin());
  trail.push_back(spiral.Next());
}

void BM_ClosedCircleIncremental(benchmark::State& state) {
  Spiral spiral;
  std::vector<Vec3> trail = StartTrail(spiral, static_cast<int>(state.range(0)));
  Game::TrailCrossingIndex index(0.12f);
  index.Update(trail);
  for (auto _ : state) {
    Advance(spiral, trail);
    benchmark::DoNotOptimize(index.Update(trail));
  }
}
BENCHMARK(BM_ClosedCircleIncremental)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ClosedCirclePairwise(benchmark::State& state) {
  Spiral spiral;
  std::vector<Vec3> trail = StartTrail(spiral, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Advance(spiral, trail);
    benchmark::DoNotOptimize(Game::CirclePatternDetector::CheckTrailIntersection(trail));
  }
}
BENCHMARK(BM_ClosedCirclePairwise)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The shipped content with two more spawners in the level scene.
std::filesystem::path ContentWithFourSpawners() {
  const std::filesystem::path source = std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "content";
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("slicefield-gesture-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(copy);
  std::filesystem::copy(source, copy, std::filesystem::copy_options::recursive);
  std::ifstream in(copy / "scenes/Game.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  in.close();
  for (auto& object : scene["objects"]) {
    if (object.value("name", "") != "Spawners") continue;
    nlohmann::json extra = object["children"];
    for (auto& spawner : extra) {
      spawner["name"] = spawner["name"].get<std::string>() + " 2";
      spawner["position"][2] = 2.0f;
    }
    for (auto& spawner : extra) object["children"].push_back(spawner);
  }
  std::ofstream(copy / "scenes/Game.json", std::ios::trunc) << scene.dump(2);
  // A level that does not end while it is measured.
  std::ifstream levelIn(copy / "records/levels/level2.json");
  nlohmann::json level = nlohmann::json::parse(levelIn);
  levelIn.close();
  level["fields"]["TimeBeforeEnd"] = 1e6;
  std::ofstream(copy / "records/levels/level2.json", std::ios::trunc) << level.dump(2);
  return copy;
}

class GestureLevel {
public:
  static constexpr int kEnemies = 200;
  static constexpr int kTrailPoints = 500;
  // 1,080 pixels in 40 frames of 1/60 s: 2.25 screen heights (720) a second,
  // fast enough for the cursor's cut (1.7); a slower stroke cuts nothing and
  // measures no cut at all.
  static constexpr int kStrokeFrames = 40;

  // Without the pointer, nothing is pressed, moved or drawn as a trail.
  explicit GestureLevel(bool pointer = true) : root_(ContentWithFourSpawners()), pointer_(pointer) {
    world_.physics();
    world_.input();
    world_.world().SetService<engine::KeyValueStore>(&store_);
    slicefield::RegisterContentTypes(registry_, world_.audio());
    ok_ = database_.Load(root_);
    if (!ok_) return;
    engine::Screen::SetSize(1280, 720);
    world_.world().SetSceneSource(&scenes_);
    StartGame::bootLevel = 1;
    world_.world().BeginLoadScene("Boot");
    for (int i = 0; i < 120 && !Playing(); ++i) world_.StepFrames(1);
    StartGame::bootLevel.reset();
    engine::SceneObject* cursor = world_.world().Find("GameCursor");
    ok_ = Playing() && cursor;
    if (!ok_) return;
    controller_ = cursor->Find<Game::CursorController>();
    cut_ = cursor->Find<Game::CutPatternDetector>();
    trail_ = cursor->FindInChildren<engine::TrailRenderer>(true);
    trail_->time = 1e6f;
    walkers_.resize(kEnemies);
    Restart();
  }
  ~GestureLevel() {
    world_.world().SetService<engine::KeyValueStore>(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  bool ok() const { return ok_; }

  // Walkers back on the field, a fresh press and 500 older trail points above the cut's line.
  void Restart() {
    if (cut_) cuts_ += cut_->cutsThisSlice();
    Send(engine::PointerActionType::Release, frame_);
    engine::Random& random = world_.world().random();
    Game::GameManager& manager = *Game::GameManager::instance;
    for (std::size_t i = 0; i < walkers_.size(); ++i) {
      // Those that reached an exit come back.
      if (!walkers_[i])
        walkers_[i] = database_.Create(world_.world(), *database_.FindTemplate("enemies/blob"), Vec3(0.0f),
                                       engine::IdentityRotation());
      engine::SceneObject* walker = walkers_[i].get();
      walker->node().position(Vec3(random.Range(-7.0f, 7.0f), 0, random.Range(-3.0f, 3.0f)));
      engine::SceneNode* target = manager.GetWaypoints(i % 2 ? Game::Side::Right : Game::Side::Left);
      walker->Find<Game::Enemy>()->targetWaypoint = target ? &target->object() : nullptr;
    }
    frame_ = 0;
    Send(engine::PointerActionType::Press, frame_);
    world_.StepFrames(1);
    const engine::Camera& camera = *controller_->GetCamera();
    std::vector<Vec3> older;
    // Drawn right to left, ending above where the cut begins, so nothing crosses.
    for (int i = 0; i < kTrailPoints; ++i) {
      const float x = 1.0f - static_cast<float>(i) / kTrailPoints;
      older.push_back(camera.ViewportToWorld(Vec3(0.05f + 0.9f * x, 0.8f + 0.05f * std::sin(20.0f * x), 2.0f)));
    }
    trail_->Clear();
    if (pointer_) trail_->AddPositions(older);
  }
  bool StrokeDone() const { return frame_ >= kStrokeFrames; }

  // One frame of the cut: the pointer sweeps left to right across the middle of the field.
  void Frame() {
    Send(engine::PointerActionType::Move, ++frame_);
    world_.StepFrames(1);
  }
  // Enemies the strokes so far handed over as cut.
  int cuts() const { return cuts_ + (cut_ ? cut_->cutsThisSlice() : 0); }
  std::size_t trailPoints() const { return static_cast<std::size_t>(trail_->positionCount()); }

private:
  bool Playing() const {
    return Game::GameManager::instance && Game::GameManager::instance->state() == Game::State::Playing;
  }
  void Send(engine::PointerActionType type, int frame) {
    if (!pointer_) return;
    const float x = 100.0f + 1080.0f * static_cast<float>(frame) / kStrokeFrames;
    world_.pointer().Add(world_.world().time().unscaledTime() + 1.0 / 120.0, type, engine::Vec2(x, 420.0f));
  }

  std::filesystem::path root_;
  bool pointer_ = true;
  engine::MemoryKeyValueStore store_;
  engine::Registry registry_;
  engine::ContentDatabase database_{registry_};
  engine::ContentSceneSource scenes_{database_};
  engine::testing::HeadlessWorld world_{5};
  Game::CursorController* controller_ = nullptr;
  Game::CutPatternDetector* cut_ = nullptr;
  int cuts_ = 0;
  engine::TrailRenderer* trail_ = nullptr;
  std::vector<engine::Ref<engine::SceneObject>> walkers_;
  int frame_ = 0;
  bool ok_ = false;
};

void RunLevelFrames(benchmark::State& state, bool pointer) {
  GestureLevel level(pointer);
  if (!level.ok()) {
    state.SkipWithError("the shipped second level could not be started");
    return;
  }
  double enemies = 0.0, points = 0.0;
  for (auto _ : state) {
    if (level.StrokeDone()) {
      state.PauseTiming();
      level.Restart();
      state.ResumeTiming();
    }
    level.Frame();
    enemies += static_cast<double>(Game::Enemy::Enemies.size());
    points += static_cast<double>(level.trailPoints());
  }
  state.counters["enemies"] = enemies / static_cast<double>(state.iterations());
  state.counters["trail_points"] = points / static_cast<double>(state.iterations());
  state.counters["cuts_per_frame"] = static_cast<double>(level.cuts()) / static_cast<double>(state.iterations());
  // A run as long as a stroke cuts; the short runs that size the real one need not.
  if (pointer && state.iterations() >= GestureLevel::kStrokeFrames && level.cuts() == 0)
    state.SkipWithError("the stroke cut nothing, so no cut was measured");
}

void BM_GestureLevelFrame(benchmark::State& state) { RunLevelFrames(state, true); }
BENCHMARK(BM_GestureLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_StillLevelFrame(benchmark::State& state) { RunLevelFrames(state, false); }
BENCHMARK(BM_StillLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
