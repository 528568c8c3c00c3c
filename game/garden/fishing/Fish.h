#pragma once
// One fish of the fishing mini-game. It grows in the pond, swims at the
// water's surface, may leap once out of the water near the pond's centre,
// then shrinks away and is destroyed. Its touch volume is enabled only during
// the leap. A spawner sets it up with Init; the input that decides a catch
// calls Catch.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/garden/fishing/FishSettings.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
class Template;
}  // namespace engine

class Fish : public engine::Component {
public:
  enum class FishState : std::int32_t { GROWING = 0, SWIMMING = 1, JUMPING = 2, SHRINKING = 3, END = 4 };

  // The one object that holds every splash of every fish.
  static constexpr const char* kParticulesContainer = "ParticulesContainer";
  static inline engine::Ref<engine::SceneObject> particulesContainer;

  bool IsGoodToCatch() const { return _isGoodToCatch; }
  void IsGoodToCatch(bool value) { _isGoodToCatch = value; }
  // Grams, set by Init.
  int Weight() const { return _weight; }
  void Weight(int value) { _weight = value; }

  const FishSettings* fishSettings = nullptr;
  engine::Ref<engine::Collider> fishCollider;
  // Plays "Jump"; has the float parameter "JumpSpeedMultiplier".
  engine::Ref<engine::Animator> animator;
  float jumpDurationWithMultiplier = 1.0f;
  FishState currentState = FishState::GROWING;
  bool haveJumped = false;
  engine::Vec3 targetScale{1.0f};
  engine::Vec3 initialScale{1.0f};
  engine::Vec3 targetPosition{0.0f};
  engine::Vec3 jumpStartPosition{0.0f};
  engine::Vec3 jumpEndPosition{0.0f};
  float waterSurfaceHeight = 0.0f;
  float minX = 0.0f;
  float maxX = 0.0f;
  float minZ = 0.0f;
  float maxZ = 0.0f;
  engine::Vec3 centerPosition{0.0f};
  float swimTime = 0.0f;
  float lifeCycleTimer = 0.0f;
  float jumpCooldownTimer = 0.0f;
  float jumpTimer = 0.0f;
  float directionTimer = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("fishSettings", fishSettings);
    v("fishCollider", fishCollider);
    v("animator", animator);
  }
  template <class V>
  void Methods(V& v) {
    v("Catch", &Fish::Catch);
  }

  // Set-up by the spawner, before the fish's first frame. A speed multiplier
  // of 0 or less (or not a number) is refused with an error and 1 is used.
  void Init(bool isGoodToCatch, float jumpSpeedMultiplier, float minX, float maxX, float minZ, float maxZ,
            float waterSurfaceHeight);
  // Logs the catch ("Fish of weight Ng caught!" or "Wrong fish caught, you
  // lost a life!") and destroys the fish.
  void Catch();
  // Destroys the effect's object once its last particle is gone.
  void DestroyFXAfterAnimation(engine::ParticleSystem& fx);

  void OnStart() override;
  void OnUpdate() override;

private:
  const FishSettings& Settings() const;
  void ChooseTarget();
  void Swim(float frameTime);
  void BeginJump();
  void JumpStep(float frameTime);
  void Splash(const engine::Template* splash);

  bool _isGoodToCatch = false;
  int _weight = 0;
};

ENGINE_ENUM_NAMES(Fish::FishState, GROWING, SWIMMING, JUMPING, SHRINKING, END);
