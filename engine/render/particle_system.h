#pragma once
// CPU particles. A system plays in cycles of main.duration seconds of scaled
// game time; while it emits it makes particles at emission.rateOverTime per
// second and at each burst's times, each with a start lifetime, speed, size
// and colour, from the emitter shape. Particles move in a straight line with
// gravity (9.81 units/s^2 down, times main.gravityModifier) and disappear
// when their lifetime has run out. At time scale 0 nothing moves, ages or
// emits.
//
// States: stopped (nothing simulates), playing, paused (frozen as it is).
//   Play()   from stopped: a new first cycle; from paused: resumes; while
//            playing but no longer emitting: emits again from a new cycle.
//   Stop()   stops emitting; the particles live on and the system stops
//            when the last is gone. StopEmittingAndClear also removes them.
//   Pause()  freezes everything until Play().
// A system that does not loop stops emitting at the end of its first cycle.
//
// main.playOnAwake plays the system whenever it becomes enabled and active;
// becoming disabled or inactive stops and clears it, and so does destruction,
// so a destroyed object's system neither simulates nor draws. Each frame's
// step runs at the render system's advance stage (render_system.h).
// Randomness comes from the system's own generator, seeded from randomSeed
// (or, when it is 0, from the object's id) at each Play from stopped, so
// effects never disturb the world's random sequence.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/random.h"
#include "engine/render/colored_geometry.h"
#include "engine/render/renderer.h"

namespace engine {

// A value drawn uniformly between constantMin and constantMax for each
// particle; equal ends make it a constant.
struct FloatRange {
  float constantMin = 0.0f;
  float constantMax = 0.0f;

  FloatRange() = default;
  FloatRange(float value) : constantMin(value), constantMax(value) {}
  FloatRange(float min, float max) : constantMin(min), constantMax(max) {}

  // The upper end, which is the value itself for a constant.
  float constant() const { return constantMax; }
  void constant(float value) { constantMin = constantMax = value; }
  // The largest value a particle can be given.
  float Max() const { return constantMin > constantMax ? constantMin : constantMax; }
  // t in [0, 1] picks the value between the ends.
  float Evaluate(float t) const { return constantMin + (constantMax - constantMin) * t; }

  template <class V>
  void Fields(V& v) {
    v("constantMin", constantMin);
    v("constantMax", constantMax);
  }
};

struct ParticleBurst {
  // Seconds into each cycle of the system at which the burst first fires.
  float time = 0.0f;
  int count = 30;
  // How many times it fires per cycle, repeatInterval seconds apart; 0 for
  // as often as fits in the cycle.
  int cycleCount = 1;
  float repeatInterval = 0.01f;
  // The chance, 0..1, that each firing happens.
  float probability = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
    v("cycleCount", cycleCount);
    v("repeatInterval", repeatInterval);
    v("probability", probability);
  }
};

enum class ParticleSimulationSpace {
  Local,  // particles move with the node
  World,  // particles stay where they were emitted
};

enum class ParticleShapeType {
  Sphere,      // from inside a ball of `radius`, outwards
  Hemisphere,  // the half of the ball towards local +z
  Cone,        // from a disc of `radius` across local z, spreading up to `angle` degrees from +z
  Box,         // from inside a box of size `scale`, along local +z
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleSettings {
  float duration = 5.0f;
  bool loop = true;
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  Color startColor{1.0f};
  float gravityModifier = 0.0f;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  bool playOnAwake = true;
  int maxParticles = 1000;

  template <class V>
  void Fields(V& v) {
    v("duration", duration);
    v("loop", loop);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("playOnAwake", playOnAwake);
    v("maxParticles", maxParticles);
  }
};

struct ParticleEmission {
  bool enabled = true;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;

  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
  }
};

struct ParticleShape {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;
  Vec3 scale{1.0f};

  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("shapeType", shapeType);
    v("radius", radius);
    v("angle", angle);
    v("scale", scale);
  }
};

struct Particle {
  // In the node's space or the world's, as main.simulationSpace says.
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float startLifetime = 0.0f;
  float remainingLifetime = 0.0f;
  float size = 1.0f;
  Color color{1.0f};
};

class ParticleSystem : public Renderer {
public:
  ParticleSettings main;
  ParticleEmission emission;
  ParticleShape shape;
  std::uint32_t randomSeed = 0;

  template <class V>
  void Fields(V& v) {
    v("main", main);
    v("emission", emission);
    v("shape", shape);
    v("randomSeed", randomSeed);
    MaterialField(v);
  }

  void Play();
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause();
  // Removes every particle; the playing state is unchanged.
  void Clear() { particles_.clear(); }
  // Makes `count` particles at once (up to maxParticles), playing or not.
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(cycleTime_); }

  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }
  Vec3 WorldPosition(const Particle& particle) const;

  // One camera-facing square per particle, `size` wide, uv (0, 0) to (1, 1),
  // given the camera's right and up directions in the world.
  ColoredGeometry BuildGeometry(Vec3 cameraRight, Vec3 cameraUp) const;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnRemoved() override;

protected:
  std::string_view defaultShaderName() const override { return "Particle"; }
  void AdvanceFrame(const Time& clock) override;
  // Only a playing system simulates: paused and stopped ones are left out of
  // the frame walk until Play, Emit or Stop (of a paused system with
  // particles) makes them play again.
  bool advances() const override { return state_ == State::Playing; }

private:
  enum class State { Stopped, Playing, Paused };

  void Restart();
  void Simulate(float dt);
  // Emits what falls due in [from, to) of the current cycle.
  void EmitBetween(double from, double to);
  void EmitOne();

  State state_ = State::Stopped;
  bool emitting_ = false;
  double cycleTime_ = 0.0;
  double rateCarry_ = 0.0;
  std::vector<Particle> particles_;
  Random random_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleSimulationSpace, Local, World);
ENGINE_ENUM_NAMES(engine::ParticleShapeType, Sphere, Hemisphere, Cone, Box);
ENGINE_ENUM_NAMES(engine::ParticleSystemStopBehavior, StopEmitting, StopEmittingAndClear);
