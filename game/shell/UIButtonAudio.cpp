/*
 * Keeps one click subscription per button, keyed by the button's address, and sends each click to
 * the sound player or, when there is none, to its own source.
 */
#include "game/shell/UIButtonAudio.h"

#include <unordered_map>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/shell/SoundManager.h"

void UIButtonAudio::OnCreate() { audioSource = &object().Attach<engine::AudioSource>(); }

void UIButtonAudio::OnStart() {
  for (engine::Button* button : world().FindAll<engine::Button>(true)) Bind(*button);
}

void UIButtonAudio::Bind(engine::Button& button) {
  // Ended subscriptions are dropped first, so entries of destroyed buttons do not pile up as new
  // ones are bound.
  std::erase_if(_clicks, [](const auto& entry) { return !entry.second.active(); });
  // A button bound again keeps one click: its old subscription ends here.
  _clicks[&button] = button.onClick.Subscribe(this, [this] { PlayClick(); });
}

void BindClick(engine::World& world, engine::Button& button) {
  if (auto* audio = world.FindFirst<UIButtonAudio>(true)) audio->Bind(button);
}

void UIButtonAudio::PlayClick() {
  if (Global::SoundManager* player = Global::SoundManager::Instance.get()) {
    player->PlayClick(clickSound);
    return;
  }
  if (audioSource) audioSource->PlayOnce(clickSound);
}
