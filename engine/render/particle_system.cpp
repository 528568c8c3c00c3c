/*
 * Simulates particles on the CPU and turns them into camera-facing quads. While the state is
 * Playing, each frame's step ages and moves the live particles, drops the expired ones, then emits
 * new ones for the stretch of the cycle that passed. Emission is a separate flag, so a system can
 * stay Playing without emitting until its last particle dies, and only then becomes Stopped.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Shorter cycles would make a looping system spin through cycles without end.
constexpr double kMinDuration = 0.05;
// A burst without a cycle limit repeats until its time passes the window, which an interval of 0
// would never reach.
constexpr double kMinRepeatInterval = 0.001;

// Drawing z and the angle evenly spreads directions evenly over the sphere. The max() guards the
// square root against rounding below zero.
Vec3 RandomDirection(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Restart() {
  state_ = State::Playing;
  emitting_ = true;
  cycleTime_ = 0.0;
  rateCarry_ = 0.0;
}

// Resuming from a pause continues the cycle where it was. Starting from Stopped reseeds, so a
// nonzero randomSeed repeats its random sequence; restarting while old particles fade keeps both
// them and the running sequence.
void ParticleSystem::Play() {
  switch (state_) {
    case State::Paused: state_ = State::Playing; break;
    case State::Stopped:
      random_.Seed(randomSeed != 0 ? randomSeed : object().id());
      Restart();
      break;
    case State::Playing:
      if (!emitting_) Restart();
      break;
  }
  StartAdvancing();
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  emitting_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
  // Remaining particles need the Playing state to age out, so this also resumes a paused system
  // that still has some.
  state_ = particles_.empty() ? State::Stopped : State::Playing;
  if (isPlaying()) StartAdvancing();
}

void ParticleSystem::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Emit(int count) {
  if (state_ == State::Stopped) {
    random_.Seed(randomSeed != 0 ? randomSeed : object().id());
    state_ = State::Playing;
    // Only the requested particles appear; rate and bursts stay off until Play().
    emitting_ = false;
  }
  for (int i = 0; i < count; ++i) EmitOne();
  StartAdvancing();
}

void ParticleSystem::OnActivated() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnDeactivated() { Stop(ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::OnRemoved() { Stop(ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::AdvanceFrame(const Time& clock) {
  if (state_ != State::Playing) return;
  Simulate(clock.frameTime());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;

  Vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  // Local particles are rotated with the node when drawn, so world-down is first turned into the
  // node's frame to keep them falling down.
  if (main.simulationSpace == ParticleSimulationSpace::Local) gravity = glm::inverse(node().rotation()) * gravity;
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    // Velocity changes before position: from rest, with gravityModifier 1 and dt 0.1, it becomes
    // -0.981 and the particle drops 0.0981.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                   particles_.end());

  // Emitting after the move leaves new particles at their spawn point with their full lifetime for
  // this step.
  if (emitting_) {
    const double duration = std::max(static_cast<double>(main.duration), kMinDuration);
    double from = cycleTime_;
    double to = cycleTime_ + dt;
    // Splits the step at cycle ends. With duration 1, cycleTime_ 0.9 and dt 0.3, a looping system
    // emits for 0.9 to 1, then for 0 to 0.2.
    while (true) {
      EmitBetween(from, std::min(to, duration));
      if (to < duration) {
        cycleTime_ = to;
        break;
      }
      if (!main.loop) {
        cycleTime_ = duration;
        emitting_ = false;
        break;
      }
      to -= duration;
      from = 0.0;
      cycleTime_ = 0.0;
    }
  }
  if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::EmitBetween(double from, double to) {
  if (!emission.enabled || to <= from) return;
  // The fraction carries over, so the rate holds at any frame time: 10 per second over 0.25 s is
  // 2.5, giving 2 now and 3 after the next such step.
  rateCarry_ += std::max(0.0f, emission.rateOverTime) * (to - from);
  const double due = std::floor(rateCarry_);
  rateCarry_ -= due;
  for (int i = 0; i < static_cast<int>(due); ++i) EmitOne();

  const double duration = std::max(static_cast<double>(main.duration), kMinDuration);
  for (const ParticleBurst& burst : emission.bursts) {
    const double interval = std::max(static_cast<double>(burst.repeatInterval), kMinRepeatInterval);
    // Repeats are counted from the cycle's start on every call. The window includes `from` but not
    // `to`, so a repeat on the border of two steps fires once.
    for (int k = 0; burst.cycleCount <= 0 || k < burst.cycleCount; ++k) {
      const double at = burst.time + k * interval;
      if (at >= duration || at >= to) break;
      if (at < from) continue;
      // Each repeat draws its own chance.
      if (burst.probability < 1.0f && random_.Value() >= burst.probability) continue;
      for (int i = 0; i < burst.count; ++i) EmitOne();
    }
  }
}

void ParticleSystem::EmitOne() {
  if (particleCount() >= main.maxParticles) return;
  Vec3 position(0.0f);
  Vec3 direction = kForward;
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleShapeType::Sphere:
      case ParticleShapeType::Hemisphere: {
        direction = RandomDirection(random_);
        if (shape.shapeType == ParticleShapeType::Hemisphere) direction.z = std::abs(direction.z);
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, which
        // encloses an eighth of the sphere.
        position = direction * shape.radius * std::cbrt(random_.Value());
        break;
      }
      case ParticleShapeType::Cone: {
        // The square root fills the disc evenly instead of crowding its centre.
        const float r = std::sqrt(random_.Value());
        const float phi = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const Vec2 disc(r * std::cos(phi), r * std::sin(phi));
        position = Vec3(disc * shape.radius, 0.0f);
        // Directions lean from straight ahead at the centre to the full angle at the rim. The
        // clamp stays below 90 degrees, where the tangent has no limit.
        const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
        direction = glm::normalize(Vec3(disc * spread, 1.0f));
        break;
      }
      case ParticleShapeType::Box:
        position = Vec3(random_.Value() - 0.5f, random_.Value() - 0.5f, random_.Value() - 0.5f) * shape.scale;
        break;
    }
  }
  Particle p;
  p.startLifetime = main.startLifetime.Evaluate(random_.Value());
  p.remainingLifetime = p.startLifetime;
  p.size = main.startSize.Evaluate(random_.Value());
  p.color = main.startColor;
  const Vec3 velocity = direction * main.startSpeed.Evaluate(random_.Value());
  // World particles take the node's placement once, here, and then ignore its movement; local ones
  // follow it through WorldPosition().
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    p.position = node().ToWorld(position);
    p.velocity = node().rotation() * velocity;
  } else {
    p.position = position;
    p.velocity = velocity;
  }
  particles_.push_back(p);
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return main.simulationSpace == ParticleSimulationSpace::World ? particle.position : node().ToWorld(particle.position);
}

// The camera vectors are expected to be unit length, so that size is the quad's full edge.
ColoredGeometry ParticleSystem::BuildGeometry(Vec3 cameraRight, Vec3 cameraUp) const {
  ColoredGeometry out;
  out.vertices.reserve(particles_.size() * 4);
  out.indices.reserve(particles_.size() * 6);
  for (const Particle& p : particles_) {
    const Vec3 centre = WorldPosition(p);
    const Vec3 r = cameraRight * (p.size * 0.5f), u = cameraUp * (p.size * 0.5f);
    // Indices are relative to the whole buffer: the second particle starts at 4 and uses 4, 6, 5
    // and 4, 7, 6.
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back({centre - r - u, p.color, {0.0f, 0.0f}});
    out.vertices.push_back({centre + r - u, p.color, {1.0f, 0.0f}});
    out.vertices.push_back({centre + r + u, p.color, {1.0f, 1.0f}});
    out.vertices.push_back({centre - r + u, p.color, {0.0f, 1.0f}});
    // Wound to face the camera (mesh.h): cross(up, right) points back at it.
    out.indices.insert(out.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
  }
  return out;
}

}  // namespace engine
