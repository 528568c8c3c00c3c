#include "game/Scripts/Global/UIButtonAudio.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"

void UIButtonAudio::OnCreate() { audioSource = &object().Attach<engine::AudioSource>(); }

void UIButtonAudio::OnStart() {
  for (engine::Button* button : world().FindObjectsOfType<engine::Button>(true))
    button->onClick.AddListener(this, [this] { PlayClick(); });
}

void UIButtonAudio::PlayClick() {
  if (audioSource) audioSource->PlayOneShot(clickSound);
}
