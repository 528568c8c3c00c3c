// Which renderers the render system advances each frame, and in what order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

// A renderer that advances while `running`, writing its name to `log` each frame.
class LoggingRenderer : public Renderer {
public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool running = false;

  void Run() {
    running = true;
    StartAdvancing();
  }

protected:
  void AdvanceFrame(const Time&) override { log->push_back(name); }
  bool advances() const override { return running; }
};

TEST(RenderWalk, RenderersStartedInAnyOrderAdvanceInCreationOrder) {
  testing::HeadlessWorld w(1, 0.125);
  std::vector<std::string> log;
  std::vector<LoggingRenderer*> made;
  for (const char* name : {"a", "b", "c", "d"}) {
    auto& r = w.Create(name).Attach<LoggingRenderer>();
    r.log = &log;
    r.name = name;
    made.push_back(&r);
  }
  made[3]->Run();
  made[1]->Run();
  w.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "d"}));

  log.clear();
  made[2]->Run();
  made[0]->Run();
  made[0]->Run();  // already in the walk: still once a frame
  w.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));

  // One that stops leaves after its last frame; a hidden one stays but is
  // not advanced; a destroyed one (at the frame's end) is gone; restarted
  // and shown again, they take their places.
  log.clear();
  made[1]->running = false;
  made[2]->object().active(false);
  w.world().Destroy(made[3]->object());
  w.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
  log.clear();
  w.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  log.clear();
  made[1]->Run();
  made[2]->object().active(true);
  w.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

// Three bursting systems with different lifetimes, started in different
// orders: every frame's particles are the same as when started in order.
TEST(RenderWalk, ParticleSystemsStartedOutOfOrderSimulateAsIfStartedInOrder) {
  auto run = [](std::vector<int> startOrder) {
    testing::HeadlessWorld w(1, 0.125);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 3; ++i) {
      auto& ps = w.Create("fx" + std::to_string(i)).Attach<ParticleSystem>();
      ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
      ps.emission.rateOverTime = 0.0f;
      ps.emission.bursts = {{0.0f, 4 + i, 1, 0.01f, 1.0f}};
      ps.main.startLifetime = FloatRange(0.2f + 0.1f * static_cast<float>(i), 0.6f);
      systems.push_back(&ps);
    }
    for (int i : startOrder) systems[static_cast<std::size_t>(i)]->Play();
    std::vector<std::vector<float>> lifetimes;
    for (int frame = 0; frame < 6; ++frame) {
      w.StepFrames(1);
      for (ParticleSystem* ps : systems) {
        std::vector<float> left;
        for (const Particle& p : ps->particles()) left.push_back(p.remainingLifetime);
        lifetimes.push_back(left);
      }
    }
    return lifetimes;
  };
  const auto inOrder = run({0, 1, 2});
  EXPECT_EQ(run({2, 0, 1}), inOrder);
  EXPECT_EQ(run({1, 2, 0}), inOrder);
}

TEST(RenderWalk, AStoppedSystemAdvancesItsParticlesUntilTheyDieAndAPausedOneWaits) {
  testing::HeadlessWorld w(1, 0.125);
  auto& ps = w.Create("Splash").Attach<ParticleSystem>();
  ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  ps.emission.rateOverTime = 0.0f;
  ps.emission.bursts = {{0.0f, 5, 1, 0.01f, 1.0f}};
  ps.main.startLifetime = 0.5f;
  ps.main.gravityModifier = 1.0f;
  ps.Play();
  w.StepFrames(1);
  ASSERT_EQ(ps.particleCount(), 5);
  ps.Stop();
  EXPECT_TRUE(ps.isPlaying()) << "live particles keep it playing";
  const float height = ps.particles()[0].position.y;
  w.StepFrames(1);
  ASSERT_EQ(ps.particleCount(), 5);
  EXPECT_LT(ps.particles()[0].position.y, height) << "still falling after the stop";
  EXPECT_FLOAT_EQ(ps.particles()[0].remainingLifetime, 0.375f);

  ps.Pause();
  w.StepFrames(3);
  EXPECT_FLOAT_EQ(ps.particles()[0].remainingLifetime, 0.375f) << "paused: not advanced";
  ps.Stop();  // a paused system with particles plays them out
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(ps.particles()[0].remainingLifetime, 0.25f);
  w.StepFrames(2);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());

  // Emit wakes a stopped system: its particles advance again.
  ps.Emit(2);
  w.StepFrames(1);
  ASSERT_EQ(ps.particleCount(), 2);
  EXPECT_FLOAT_EQ(ps.particles()[0].remainingLifetime, 0.375f);
}

}  // namespace
}  // namespace engine
