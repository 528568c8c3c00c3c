/*
 * At start, copies the material once, repaints the copy and hands it to each matching renderer, so
 * they share it.
 */
#include "game/garden/props/Roulotte.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"

void Roulotte::OnStart() {
  if (!material) return;
  _painted = std::make_shared<engine::Material>(*material);
  _painted->mainTexture(textureFamily);
  engine::SceneObject& root = model ? *model : object();
  for (auto* renderer : root.FindAllInChildren<engine::Renderer>(true))
    if (renderer->material() == material) renderer->AdoptMaterial(_painted);
}
