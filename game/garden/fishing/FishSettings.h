#pragma once
// The tuning of every fish of the fishing mini-game: sizes and the weights
// they give, swimming, the single leap, the stage lengths and the splashes.

namespace engine {
class Template;
}  // namespace engine

struct FishSettings {
  // Grown sizes (uniform scale).
  float minScaleFactor = 0.8f;
  float maxScaleFactor = 1.0f;
  // Grams at the smallest and the largest size.
  int minWeight = 50;
  int maxWeight = 150;
  // Units per second.
  float swimSpeed = 1.0f;
  // Fraction of the remaining turn per second.
  float turnSpeed = 1.0f;
  // Height of the leap above the line from its start to its end.
  float jumpHeight = 2.0f;
  // A fish leaps only this close to the pond's centre.
  float jumpProximity = 0.4f;
  // Height above the water at which splashes appear.
  float fxHeight = 0.6f;
  float timeToFullSize = 3.0f;
  float minSwimTime = 3.0f;
  float maxSwimTime = 6.0f;
  float timeToDisappear = 4.0f;
  float changeDirectionCooldown = 5.0f;
  // Seconds a fish must have lived before it may leap.
  float jumpCooldown = 2.0f;
  // Seconds of a leap at speed multiplier 1.
  float jumpDuration = 1.0f;
  // Splash templates (each with a ParticleSystem) for leaving and landing.
  const engine::Template* jumpFXPrefab = nullptr;
  const engine::Template* landFXPrefab = nullptr;

  template <class V>
  void Fields(V& v) {
    v("minScaleFactor", minScaleFactor);
    v("maxScaleFactor", maxScaleFactor);
    v("minWeight", minWeight);
    v("maxWeight", maxWeight);
    v("swimSpeed", swimSpeed);
    v("turnSpeed", turnSpeed);
    v("jumpHeight", jumpHeight);
    v("jumpProximity", jumpProximity);
    v("fxHeight", fxHeight);
    v("timeToFullSize", timeToFullSize);
    v("minSwimTime", minSwimTime);
    v("maxSwimTime", maxSwimTime);
    v("timeToDisappear", timeToDisappear);
    v("changeDirectionCooldown", changeDirectionCooldown);
    v("jumpCooldown", jumpCooldown);
    v("jumpDuration", jumpDuration);
    v("jumpFXPrefab", jumpFXPrefab);
    v("landFXPrefab", landFXPrefab);
  }
};
