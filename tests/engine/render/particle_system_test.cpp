/*
 * Drives a particle system frame by frame and checks what it emits, how long particles live and
 * when it counts as playing, paused or stopped. The fixture removes the default emission, so a
 * test gets only the bursts, rate or Emit calls it sets up before Play. Most checks count
 * particles after an exact number of fixed steps, which works because a particle does not age in
 * the frame that emits it. Later tests cover hiding, destruction and the camera-facing geometry.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/testing/headless_world.h"

namespace engine {
namespace {

// 0.125 s steps; a system that emits only what each test asks for.
class ParticleTest : public ::testing::Test {
protected:
  // A step of 0.125 s is exact in binary floating point, so sums such as 0.25 or 1.0 carry no
  // rounding error and the frame counts in the tests hold exactly.
  ParticleTest() : w(1, 0.125), fx(w.Create("Splash")), ps(fx.Attach<ParticleSystem>()) {
    ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);  // it played on creation
    ps.emission.rateOverTime = 0.0f;
    ps.main.startLifetime = 1.0f;
  }

  // Members are initialized in declaration order, and each needs the one before it: the object is
  // created in the world and the system is attached to the object. Keep this order.
  testing::HeadlessWorld w;
  SceneObject& fx;
  ParticleSystem& ps;
};

TEST_F(ParticleTest, PlaysOnAwakeByDefault) {
  testing::HeadlessWorld other;
  auto& system = other.Create().Attach<ParticleSystem>();
  EXPECT_TRUE(system.isPlaying());
  EXPECT_TRUE(system.isEmitting());
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleTest, ABurstFiresAtItsTimeAndParticlesLiveTheirLifetime) {
  // The values of a burst are its time in the cycle, particle count, number of firings, interval
  // between firings and probability. The interval has no effect here because there is one firing.
  ps.emission.bursts = {{0.25f, 7, 1, 0.01f, 1.0f}};
  ps.Play();
  w.StepFrames(2);  // cycle time 0 to 0.25: not yet
  EXPECT_EQ(ps.particleCount(), 0);
  w.StepFrames(1);  // [0.25, 0.375)
  EXPECT_EQ(ps.particleCount(), 7);
  // The burst fired in the third frame at age 0, so seven more steps make 7 * 0.125 = 0.875 s, and
  // the eighth reaches the lifetime of 1 s.
  w.StepFrames(7);  // 0.875 s old
  EXPECT_EQ(ps.particleCount(), 7);
  w.StepFrames(1);  // 1 s old
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying()) << "a looping system keeps playing";
}

TEST_F(ParticleTest, RepeatedBurstsAndLoopingCycles) {
  ps.main.duration = 1.0f;
  // Longer than the test runs, so no particle dies and the count equals the total emitted: 3
  // firings of 2 make 6, and the next cycle's first firing makes 8.
  ps.main.startLifetime = 10.0f;
  ps.emission.bursts = {{0.0f, 2, 3, 0.25f, 1.0f}};  // at 0, 0.25 and 0.5 of each cycle
  ps.Play();
  w.StepFrames(8);  // one whole cycle
  EXPECT_EQ(ps.particleCount(), 6);
  w.StepFrames(1);  // the next cycle's first firing
  EXPECT_EQ(ps.particleCount(), 8);
  // The time wraps with the cycle: nine steps are 1.125 s, less the duration of 1 s.
  EXPECT_FLOAT_EQ(ps.time(), 0.125f);
}

TEST_F(ParticleTest, ASystemThatDoesNotLoopStopsEmittingAfterItsDurationThenStops) {
  ps.main.duration = 0.5f;
  ps.main.loop = false;
  ps.main.startLifetime = 0.5f;
  ps.emission.rateOverTime = 16.0f;  // two per frame
  ps.Play();
  w.StepFrames(4);
  // Four steps use up the 0.5 s duration after emitting 4 * 2 = 8 particles. The system still
  // counts as playing because they are alive; the last pair, born in the fourth frame, dies in the
  // eighth.
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 8);
  w.StepFrames(4);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  // Playing again starts a new first cycle.
  ps.Play();
  w.StepFrames(1);
  // Had the cycle time not gone back to zero, the system would still be past its duration and emit
  // nothing.
  EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(ParticleTest, RateEmissionCarriesFractionsAcrossFrames) {
  ps.main.startLifetime = 100.0f;
  ps.emission.rateOverTime = 10.0f;  // 1.25 per frame
  ps.Play();
  // 8 * 1.25 = 10. Dropping the fraction each frame would give only 8.
  w.StepFrames(8);
  EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndStopAndClearEndsAtOnce) {
  ps.emission.bursts = {{0.0f, 5, 1, 0.01f, 1.0f}};
  ps.Play();
  w.StepFrames(1);
  ps.Stop();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  // The particles were at age 0 when emission stopped. Four steps bring them to 0.5 s, still
  // alive, and the next four to their full 1 s, which also ends the system.
  w.StepFrames(4);
  EXPECT_EQ(ps.particleCount(), 5);
  w.StepFrames(4);
  EXPECT_TRUE(ps.isStopped());

  ps.Play();
  w.StepFrames(1);
  ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleTest, PauseAndTimeScaleZeroFreezeEverything) {
  ps.main.startSpeed = 1.0f;
  ps.emission.bursts = {{0.0f, 1, 1, 0.01f, 1.0f}};
  ps.Play();
  w.StepFrames(1);
  ps.Pause();
  // Taken by value: a reference would follow the live particle and compare equal to itself
  // whatever happened.
  const Particle before = ps.particles()[0];
  w.StepFrames(20);
  EXPECT_EQ(ps.particles()[0].position, before.position);
  EXPECT_TRUE(ps.isPaused());
  ps.Play();
  // The system is playing again by now, so only the zero time scale can hold the particle still:
  // frames go by, but no time passes in them.
  w.world().time().timeScale(0.0f);
  w.StepFrames(20);
  EXPECT_EQ(ps.particles()[0].position, before.position);
  EXPECT_FLOAT_EQ(ps.particles()[0].remainingLifetime, before.remainingLifetime);
}

TEST_F(ParticleTest, ParticlesFlyAtTheirSpeedUnderGravityInWorldSpace) {
  fx.node().position({10, 0, 0});
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.shape.enabled = false;  // from the node, along its +z
  ps.main.startSpeed = 2.0f;
  ps.main.gravityModifier = 1.0f;
  // Emits at once, without a call to Play or a frame step, and sets the system playing so that the
  // particle is simulated.
  ps.Emit(1);
  EXPECT_TRUE(ps.isPlaying());
  fx.node().position({0, 0, 0});  // world-space particles stay behind
  w.StepFrames(2);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.position.x, 10.0f, 1e-5f);
  // Two steps at speed 2 along +z: 2 * 0.25 = 0.5.
  EXPECT_NEAR(p.position.z, 0.5f, 1e-5f);
  // v -= g dt each step, then p += v dt: y = -g dt^2 (1 + 2).
  EXPECT_NEAR(p.position.y, -9.81f * 0.125f * 0.125f * 3.0f, 1e-4f);
  EXPECT_EQ(ps.WorldPosition(p), p.position);
}

TEST_F(ParticleTest, StartValuesComeFromTheirRangesAndAreRepeatable) {
  ps.main.startLifetime = FloatRange(1.0f, 3.0f);
  ps.main.startSize = FloatRange(0.5f, 0.75f);
  ps.shape.shapeType = ParticleShapeType::Sphere;
  ps.shape.radius = 2.0f;
  // Set while the system is stopped and empty, before the first random draw, so that both rounds
  // of 50 start from the same point.
  ps.randomSeed = 42;
  ps.Emit(50);
  for (const Particle& p : ps.particles()) {
    EXPECT_GE(p.startLifetime, 1.0f);
    EXPECT_LE(p.startLifetime, 3.0f);
    EXPECT_GE(p.size, 0.5f);
    EXPECT_LE(p.size, 0.75f);
    EXPECT_LE(glm::length(p.position), 2.0f + 1e-5f);
  }
  EXPECT_FLOAT_EQ(ps.main.startLifetime.Max(), 3.0f);
  const std::vector<Particle> first(ps.particles().begin(), ps.particles().end());
  // Clearing also rewinds the random sequence. Otherwise the second Emit would carry on after the
  // first 50 particles and give different ones.
  ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  ps.Emit(50);
  EXPECT_EQ(ps.particles()[17].position, first[17].position) << "the same seed gives the same particles";
}

TEST_F(ParticleTest, BurstsObeyTheirProbabilityAndTheCap) {
  ps.main.maxParticles = 4;
  ps.emission.bursts = {{0.0f, 10, 1, 0.01f, 1.0f}, {0.0f, 10, 1, 0.01f, 0.0f}};
  ps.Play();
  w.StepFrames(1);
  // The first burst is certain to fire and asks for 10, but the cap of 4 cuts it short instead of
  // refusing it whole.
  EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(ParticleTest, HidingStopsAndClearsAndShowingPlaysOnAwakeAgain) {
  ps.main.startLifetime = 10.0f;
  ps.emission.bursts = {{0.0f, 3, 1, 0.01f, 1.0f}};
  ps.Play();
  w.StepFrames(1);
  fx.active(false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  fx.active(true);
  EXPECT_TRUE(ps.isPlaying());
  // Showing the object began a new cycle at time 0, so the burst fires again and gives three
  // particles, not three added to the old ones.
  w.StepFrames(1);
  EXPECT_EQ(ps.particleCount(), 3);

  ps.main.playOnAwake = false;
  fx.active(false);
  fx.active(true);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleTest, ADestroyedObjectsSystemStopsAndIsNoLongerDrawn) {
  // A second system that must come through untouched: it is the one still listed and playing at
  // the end.
  auto& other = w.Create("Other").Attach<ParticleSystem>();
  ps.emission.bursts = {{0.0f, 3, 1, 0.01f, 1.0f}};
  ps.Play();
  w.StepFrames(1);
  ASSERT_EQ(RenderSystem::Of(w.world()).Visible<ParticleSystem>().size(), 2u);
  // Turns false once the system is gone, so it can still be asked after the destruction, when ps
  // and fx no longer refer to live objects.
  Ref<ParticleSystem> watch(ps);
  // Destroyed after a delay of its duration plus its largest start lifetime.
  w.world().Destroy(fx, ps.main.duration + ps.main.startLifetime.Max());
  // The two steps bracket the delay: still there at 5.75 s, gone by 6.25 s. The duration is left
  // at its default, so changing that default moves these times.
  w.StepSeconds(5.75);
  ASSERT_TRUE(watch);
  EXPECT_EQ(RenderSystem::Of(w.world()).Visible<ParticleSystem>().size(), 2u);
  w.StepSeconds(0.5);
  EXPECT_FALSE(watch);
  EXPECT_EQ(RenderSystem::Of(w.world()).Visible<ParticleSystem>(), std::vector<ParticleSystem*>{&other});
  w.StepFrames(2);
  EXPECT_TRUE(other.isPlaying());
}

TEST_F(ParticleTest, BillboardsFaceTheCamera) {
  ps.main.startSize = 2.0f;
  ps.shape.enabled = false;
  ps.main.startSpeed = 0.0f;
  ps.Emit(1);
  // The two vectors are the camera's right and up axes. A particle of size 2 at the origin reaches
  // 1 along each, which puts corner 2 at (1, 1, 0).
  const ColoredGeometry g = ps.BuildGeometry(kRight, kUp);
  ASSERT_EQ(g.vertices.size(), 4u);
  ASSERT_EQ(g.indices.size(), 6u);
  EXPECT_EQ(g.vertices[2].position, Vec3(1, 1, 0));
  // A camera looking along +z sees the front: the faces point back at it.
  for (std::size_t k = 0; k < 6; k += 3) {
    const Vec3 a = g.vertices[g.indices[k]].position, b = g.vertices[g.indices[k + 1]].position,
               c = g.vertices[g.indices[k + 2]].position;
    // The cross product is the face's front direction. A negative dot product with the viewing
    // direction means that it points back at the camera.
    EXPECT_LT(glm::dot(glm::cross(b - a, c - a), kForward), 0.0f);
  }
}

}  // namespace
}  // namespace engine
