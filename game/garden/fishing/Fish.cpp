/*
 * Runs one fish's life as a state machine over timers. Init draws its size and weight and must
 * come first, since OnStart and the stages use the bounds and scales it sets. OnUpdate then steers
 * the fish and moves it from growing to swimming to shrinking, with lifeCycleTimer restarted for
 * each stage. A leap replaces the swimming while it lasts and leads straight to shrinking. Both
 * ends of the leap make a splash that removes itself later.
 */
#include "game/garden/fishing/Fish.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_node.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

// One static set of defaults serves the fish that have no settings, so callers need no null check.
const FishSettings& Fish::Settings() const {
  static const FishSettings defaults;
  return fishSettings ? *fishSettings : defaults;
}

void Fish::Init(bool isGoodToCatch, float jumpSpeedMultiplier, float minXValue, float maxXValue, float minZValue,
                float maxZValue, float waterHeight) {
  _isGoodToCatch = isGoodToCatch;
  waterSurfaceHeight = waterHeight;
  minX = minXValue;
  maxX = maxXValue;
  minZ = minZValue;
  maxZ = maxZValue;
  if (!fishSettings) engine::Log::Error("Fish \"" + object().name() + "\" has no fishSettings: it uses the defaults");
  const FishSettings& s = Settings();

  // Keeps the node's height at this moment. The leap test measures distance in three dimensions,
  // so a fish set up far above or below the water would never be near enough.
  centerPosition = {(minX + maxX) / 2.0f, node().position().y, (minZ + maxZ) / 2.0f};
  // Written as a negated comparison so that NaN fails it too. Infinity is refused as well: it
  // would make the leap last 0 seconds, and JumpStep divides by that length.
  if (!(jumpSpeedMultiplier > 0.0f) || !std::isfinite(jumpSpeedMultiplier)) {
    engine::Log::Error(fmt::format("Fish.Init: jump speed multiplier {} is not above 0; using 1", jumpSpeedMultiplier));
    jumpSpeedMultiplier = 1.0f;
  }
  // A multiplier of 2 halves a 1 s leap to 0.5 s; the animator gets the same multiplier to keep
  // the clip in step with the arc.
  jumpDurationWithMultiplier = s.jumpDuration / jumpSpeedMultiplier;
  if (animator) animator->Set("JumpSpeedMultiplier", jumpSpeedMultiplier);

  auto& rng = engine::CurrentRandom();
  const float scale = rng.Range(s.minScaleFactor, s.maxScaleFactor);
  targetScale = engine::Vec3(scale);
  // Equal ends leave no fraction to take: such a fish weighs the most.
  const float span = s.maxScaleFactor - s.minScaleFactor;
  // The weight follows the size in a straight line: with the defaults, a scale of 0.9 lies halfway
  // between 0.8 and 1.0, so f is 0.5 and the fish weighs 50 + 100 * 0.5 = 100 g.
  const float f = span != 0.0f ? std::clamp((scale - s.minScaleFactor) / span, 0.0f, 1.0f) : 1.0f;
  // Nearest, halves to even (the default rounding mode).
  _weight = static_cast<int>(
      std::nearbyint(static_cast<float>(s.minWeight) + static_cast<float>(s.maxWeight - s.minWeight) * f));

  if (fishCollider) fishCollider->enabled(false);
  // Must be read before OnStart sets the scale to zero; the shrinking stage scales down from it.
  initialScale = node().localScale();
  currentState = FishState::GROWING;
  if (!particulesContainer) particulesContainer = &world().CreateObject(kParticulesContainer);
}

void Fish::OnStart() {
  ChooseTarget();
  node().localScale(engine::Vec3(0.0f));
}

void Fish::ChooseTarget() {
  auto& rng = engine::CurrentRandom();
  // Ordering the ends for the clamp keeps its low bound at or below its high one even if minX and
  // maxX are swapped, as std::clamp requires.
  const float x = std::clamp(rng.Range(minX, maxX), std::min(minX, maxX), std::max(minX, maxX));
  const float z = std::clamp(rng.Range(minZ, maxZ), std::min(minZ, maxZ), std::max(minZ, maxZ));
  targetPosition = {x, node().position().y, z};
}

// The fish moves along its own forward axis, not straight at the target, so it swims in curves.
// Each frame closes frameTime * turnSpeed of the remaining angle: at 60 frames per second and
// turnSpeed 1, about a sixtieth.
void Fish::Swim(float frameTime) {
  const FishSettings& s = Settings();
  engine::SceneNode& self = node();
  const engine::Vec3 to = targetPosition - self.position();
  // A direction this short can't be normalized reliably, so the fish turns towards the identity
  // rotation instead.
  const engine::Quat facing =
      glm::length(to) < 0.00001f ? engine::IdentityRotation() : engine::LookRotation(glm::normalize(to));
  self.rotation(engine::Slerp(self.rotation(), facing, frameTime * s.turnSpeed));
  self.position(self.position() + self.forward() * (s.swimSpeed * frameTime));
  engine::Vec3 p = self.position();
  // A tilted forward axis would carry the fish up or down, so its height is put back after each
  // step.
  p.y = waterSurfaceHeight;
  self.position(p);
}

void Fish::OnUpdate() {
  const float dt = world().time().frameTime();
  // Returning here stops the swimming, direction and life timers during the leap; only jumpTimer
  // runs.
  if (currentState == FishState::JUMPING) {
    JumpStep(dt);
    return;
  }
  const FishSettings& s = Settings();
  Swim(dt);
  directionTimer += dt;
  if (directionTimer >= s.changeDirectionCooldown) {
    directionTimer = 0.0f;
    ChooseTarget();
  }
  // Also runs while the fish grows: with the defaults, 3 s of growth already cover the 2 s
  // cooldown, so a fish near the centre may leap as soon as it swims.
  if (!haveJumped) jumpCooldownTimer += dt;

  switch (currentState) {
    case FishState::GROWING:
      lifeCycleTimer += dt;
      node().localScale(targetScale * (lifeCycleTimer / s.timeToFullSize));
      if (lifeCycleTimer >= s.timeToFullSize) {
        lifeCycleTimer = 0.0f;
        swimTime = engine::CurrentRandom().Range(s.minSwimTime, s.maxSwimTime);
        currentState = FishState::SWIMMING;
      }
      break;
    case FishState::SWIMMING:
      lifeCycleTimer += dt;
      if (!haveJumped && jumpCooldownTimer >= s.jumpCooldown &&
          glm::distance(node().position(), centerPosition) <= s.jumpProximity)
        BeginJump();
      if (lifeCycleTimer >= swimTime) {
        lifeCycleTimer = 0.0f;
        currentState = FishState::SHRINKING;
      }
      break;
    case FishState::SHRINKING:
      lifeCycleTimer += dt;
      node().localScale(initialScale * (1.0f - lifeCycleTimer / s.timeToDisappear));
      if (lifeCycleTimer >= s.timeToDisappear) {
        lifeCycleTimer = 0.0f;
        currentState = FishState::END;
        world().Destroy(object());
      }
      break;
    case FishState::JUMPING:
    case FishState::END: break;
  }
}

void Fish::BeginJump() {
  currentState = FishState::JUMPING;
  haveJumped = true;
  if (fishCollider) fishCollider->enabled(true);
  if (animator) animator->Play("Jump");
  Splash(Settings().jumpFXPrefab);
  jumpStartPosition = node().position();
  // The leap carries the fish half a unit ahead, whatever its swimming speed.
  jumpEndPosition = node().position() + 0.5f * node().forward();
  jumpTimer = 0.0f;
}

void Fish::JumpStep(float frameTime) {
  jumpTimer += frameTime;
  const float t = jumpTimer / jumpDurationWithMultiplier;
  const engine::Vec3 along = glm::mix(jumpStartPosition, jumpEndPosition, std::clamp(t, 0.0f, 1.0f));
  // Half a sine wave lifts the fish off the line: with jumpHeight 2 it is about 1.41 up at t =
  // 0.25 and 2 up at t = 0.5. The last frame may pass t = 1 and dip slightly; Swim restores the
  // height on the next one.
  node().position(along + engine::Vec3(0.0f, Settings().jumpHeight * std::sin(kPi * t), 0.0f));
  if (jumpTimer >= jumpDurationWithMultiplier) {
    jumpTimer = 0.0f;
    // Shrinking counts from zero, so the swimming time left before the leap is given up.
    lifeCycleTimer = 0.0f;
    if (fishCollider) fishCollider->enabled(false);
    Splash(Settings().landFXPrefab);
    currentState = FishState::SHRINKING;
  }
}

void Fish::Splash(const engine::Template* splash) {
  if (!splash) return;
  // The container is static and shared, so it is made again if the one from Init is gone.
  if (!particulesContainer) particulesContainer = &world().CreateObject(kParticulesContainer);
  const engine::Vec3 p = node().position();
  const engine::Vec3 at(p.x, waterSurfaceHeight + Settings().fxHeight, p.z);
  engine::SceneObject* fx = engine::Create(*splash, at, engine::IdentityRotation(), particulesContainer.get());
  if (!fx) return;
  if (auto* particles = fx->FindInChildren<engine::ParticleSystem>(true)) DestroyFXAfterAnimation(*particles);
}

void Fish::DestroyFXAfterAnimation(engine::ParticleSystem& fx) {
  // A particle born at the very end of the emission may live the longest lifetime: 1 s of emission
  // and lifetimes up to 0.5 s give 1.5 s.
  world().Destroy(fx.object(), fx.main.duration + fx.main.startLifetime.Max());
}

// Only logs and destroys; GardenTapInput keeps the grams and lives.
void Fish::Catch() {
  if (_isGoodToCatch) {
    engine::Log::Info(fmt::format("Fish of weight {}g caught!", _weight));
  } else {
    engine::Log::Info("Wrong fish caught, you lost a life!");
  }
  world().Destroy(object());
}
