#pragma once
// The "Loading" scene's face. While a change of scene runs it only says so;
// when the scene asked for is refused (content that cannot run), it shows why
// and a way back to the menu instead of leaving the player on "Loading...".

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class LoadingScreen : public engine::Component {
public:
  static constexpr const char* MenuScene = "Menu";

  // The label that says "Loading..." and, after a refusal, why.
  engine::Ref<engine::Text> message;
  // Hidden until a refusal: holds the way back to the menu.
  engine::Ref<engine::SceneObject> refusedPanel;

  template <class V>
  void Fields(V& v) {
    v("message", message);
    v("refusedPanel", refusedPanel);
  }
  template <class V>
  void Methods(V& v) {
    v("BackToMenu", &LoadingScreen::BackToMenu);
  }

  // The scene `sceneName` could not be opened, for the reason given.
  void ShowRefusal(const std::string& sceneName, const std::string& why);
  bool showingRefusal() const { return _refused; }
  // Goes to the menu through the transition manager.
  void BackToMenu();

private:
  bool _refused = false;
};
