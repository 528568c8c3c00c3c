/*
 * Copies the current skin onto the trail renderer once, in OnCreate, so
 * PlayerStatsManager::instance must be set before that hook runs. Without a manager, a skin or a
 * trail renderer, the trail keeps its own settings.
 */
#include "game/gestures/TrailSkinManager.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/trail_renderer.h"
#include "game/progress/PlayerStatsManager.h"

void TrailSkinManager::OnCreate() {
  playerStatsManager = Global::PlayerStatsManager::instance;
  if (!playerStatsManager) {
    engine::Log::Error("PlayerStatsManager instance is null in TrailSkinManager Awake");
    return;
  }
  const SkinScheme* skin = playerStatsManager->GetCurrentSkin();
  auto* trail = Find<engine::TrailRenderer>();
  if (!trail || !skin) return;

  trail->widthMultiplier = skin->trailWidth;
  if (!skin->customTrailMaterial) {
    trail->startColor = skin->skinStartColor;
    trail->endColor = skin->skinEndColor;
    return;
  }

  // The trail's own copy, so the shared skin material is never changed.
  trail->AdoptMaterial(std::make_shared<engine::Material>(*skin->customTrailMaterial));
  // Fetched after AdoptMaterial, so the keyword changes below land on the copy.
  engine::Material& material = *trail->OwnMaterial();
  if (skin->skinName == "Light") {
    material.EnableKeyword("_EMISSION");
    trail->textureScale = engine::Vec2(1.0f, 0.3f);
  } else {
    // The copy can inherit the keyword from the skin's material, so it is switched off explicitly.
    material.DisableKeyword("_EMISSION");
    trail->textureScale = engine::Vec2(1.0f, 1.0f);
  }
}
