// The cost of the engine core's frame: many updating components, many
// waiting routines.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/content_database.h"
#include "engine/content/registry.h"
#include "engine/core/world.h"

namespace {

// The update is one clock read and one addition, so with thousands attached the measured time is
// mostly the engine's own cost of reaching each component.
struct Spinner : engine::Component {
  float angle = 0.0f;
  void OnUpdate() override { angle += world().time().frameTime(); }
};

// Overrides nothing: it serves as an owner for a routine, or as plain weight on a child object.
struct Waiter : engine::Component {};

// Loops so that the routine never finishes: however many frames are timed, the number of waiting
// routines stays the same.
engine::Routine WaitForever() {
  for (;;) co_await engine::Seconds{1000.0f};
}

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  engine::World world;
  world.CreateScene("Bench");
  const int components = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  for (int i = 0; i < components; ++i) world.CreateObject("Spinner").Attach<Spinner>();
  for (int i = 0; i < routines; ++i) {
    auto& waiter = world.CreateObject("Waiter").Attach<Waiter>();
    waiter.StartRoutine(WaitForever());
  }
  // One untimed frame first, so that whatever new objects cost on their first step stays out of
  // the figure.
  world.Step();
  for (auto _ : state) world.Step();
  // Only the components count as items, so the rate is per component and the routines' cost is
  // spread over them.
  state.SetItemsProcessed(state.iterations() * components);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
  engine::World world;
  world.CreateScene("Bench");
  for (auto _ : state) {
    {
      // The inner braces end the batch before the roots are walked and destroyed below.
      engine::World::CreationBatch batch(world);
      for (int i = 0; i < 1000; ++i) {
        auto& o = world.CreateObject("Enemy");
        o.Attach<Spinner>();
        world.CreateObject("Child", &o).Attach<Waiter>();
      }
    }
    for (engine::SceneObject* root : world.activeScene()->rootObjects()) world.Destroy(*root);
    // Timed as well: an iteration is 2,000 creations, their destruction and one frame.
    world.Step();
  }
}
BENCHMARK(BM_CreateAndDestroyObjects)->Unit(benchmark::kMillisecond);

// A template of a small enemy-like tree, written to a temporary content folder.
std::filesystem::path WriteTemplateContent() {
  // mkdtemp overwrites the trailing X's in place, so it needs a writable string, and it gives each
  // run a folder of its own.
  std::string pattern = (std::filesystem::temp_directory_path() / "slicefield-bench-XXXXXX").string();
  const std::filesystem::path root = mkdtemp(pattern.data());
  std::filesystem::create_directories(root / "templates");
  std::ofstream(root / "templates" / "walker.json") << R"({"name": "Walker", "tag": "Enemy",
      "components": [{"type": "Spinner"}],
      "children": [{"name": "Body", "position": [0, 0.5, 0], "components": [{"type": "Waiter"}]},
                   {"name": "Star hit", "active": false}, {"name": "Sweat hit", "active": false}]})";
  return root;
}

void BM_CreateFromTemplate(benchmark::State& state) {
  const auto root = WriteTemplateContent();
  engine::Registry registry;
  // The names must match the "type" strings in the template's JSON, and be registered before Load
  // reads it.
  registry.Component<Spinner>("Spinner");
  registry.Component<Waiter>("Waiter");
  engine::ContentDatabase content(registry);
  if (!content.Load(root)) {
    state.SkipWithError("the benchmark's content was refused");
    return;
  }
  // Found by its file name under templates, not by the "Walker" in its "name" field.
  const engine::Template* walker = content.FindTemplate("walker");
  engine::World world;
  world.CreateScene("Bench");
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) content.Create(world, *walker);
    // Clearing is kept off the clock, so the figure is creation alone and each iteration starts
    // from an empty world.
    state.PauseTiming();
    world.DestroyAllObjects();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_CreateFromTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
