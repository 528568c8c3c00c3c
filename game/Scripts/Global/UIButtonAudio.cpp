/*
 * Gives UI buttons a click sound: those found at start are bound together, and BindClick binds a
 * single one on request. Clicks play through the shared sound manager, or through the component's
 * own source when there is none.
 */
#include "game/Scripts/Global/UIButtonAudio.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/Scripts/Global/SoundManager.h"

void UIButtonAudio::OnCreate() { audioSource = &object().Attach<engine::AudioSource>(); }

void UIButtonAudio::OnStart() {
  for (engine::Button* button : world().FindObjectsOfType<engine::Button>(true)) Bind(*button);
}

void UIButtonAudio::Bind(engine::Button& button) {
  // Dropping the earlier listener first keeps a button bound twice from sounding twice.
  button.onClick.RemoveListeners(this);
  button.onClick.AddListener(this, [this] { PlayClick(); });
}

void BindClick(engine::World& world, engine::Button& button) {
  if (auto* audio = world.FindObjectOfType<UIButtonAudio>(true)) audio->Bind(button);
}

void UIButtonAudio::PlayClick() {
  if (Global::SoundManager* player = Global::SoundManager::Instance.get()) {
    player->PlayClick(clickSound);
    return;
  }
  if (audioSource) audioSource->PlayOneShot(clickSound);
}
