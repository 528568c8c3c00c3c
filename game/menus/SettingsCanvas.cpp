/*
 * Ties the slider to the master volume while the panel is active: activation subscribes and then
 * loads the current volume into the slider, and deactivation ends the subscription. Closing goes
 * through MenuManager's state change, which hides the panel.
 */
#include "game/menus/SettingsCanvas.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/slider.h"
#include "game/menus/MenuManager.h"

namespace Menu {

bool SettingsCanvas::Validate(const engine::SceneObject& object, std::string& error) {
  const SettingsCanvas* panel = object.Find<SettingsCanvas>();
  if (!panel) return true;
  if (!panel->volumeSlider)
    error = "volumeSlider is not set";
  else if (!panel->backgroundUIElement)
    error = "backgroundUIElement is not set";
  return error.empty();
}

void SettingsCanvas::OnActivated() {
  engine::Slider* slider = volumeSlider.get();
  if (!slider) return;
  if (!_volumeChanges.active())
    _volumeChanges = slider->onValueChanged.Subscribe(this, [this](float value) { OnVolumeChanged(value); });
  // Moving the slider runs the listener, which sets the volume it already has.
  slider->value(engine::AudioListener::volume());
}

void SettingsCanvas::OnDeactivated() { _volumeChanges.Reset(); }

void SettingsCanvas::OnVolumeChanged(float value) { engine::AudioListener::volume(value); }

void SettingsCanvas::OnClickCloseSettings() {
  engine::PointerRouter* router = engine::PointerRouter::current();
  engine::SceneObject* selected = router ? router->selected() : nullptr;
  // The null test comes first because with nothing selected and no background set the two pointers
  // would be equal, and the panel would close.
  if (!selected || selected != backgroundUIElement.get()) return;
  if (MenuManager* menu = MenuManager::instance.get()) menu->ChangeMenuState(MenuState::LevelSelect);
}

}  // namespace Menu
