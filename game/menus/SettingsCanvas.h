#pragma once
// The settings panel: a volume slider on the master volume of every sound,
// which drives it only while the panel shows, and a background that closes
// the panel when tapped.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/action_list.h"

namespace engine {
class SceneObject;
class Slider;
}  // namespace engine

namespace Menu {

class SettingsCanvas : public engine::Component {
public:
  // Its range is content's; the master volume runs from 0 (silent) to 1.
  engine::Ref<engine::Slider> volumeSlider;
  // The panel's background; selecting it closes the panel.
  engine::Ref<engine::SceneObject> backgroundUIElement;

  template <class V>
  void Fields(V& v) {
    v("volumeSlider", volumeSlider);
    v("backgroundUIElement", backgroundUIElement);
  }
  template <class V>
  void Methods(V& v) {
    v("OnVolumeChanged", &SettingsCanvas::OnVolumeChanged);
    v("OnClickCloseSettings", &SettingsCanvas::OnClickCloseSettings);
  }

  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnActivated() override;
  void OnDeactivated() override;

  void OnVolumeChanged(float value);
  // Returns to level select when the background is the selected object.
  void OnClickCloseSettings();

private:
  engine::Subscription _volumeChanges;
};

}  // namespace Menu
