#pragma once
// The star counter of the menu: shows the player's star balance, and is
// refreshed after each purchase. Its label is child 1 of child 0 of the
// counter's parent object.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace Menu {

class CurrencyCanvas : public engine::Component {
public:
  // The live counter; empty once its scene is gone.
  static engine::Ref<CurrencyCanvas> instance;

  template <class V>
  void Fields(V&) {}

  static bool Validate(const engine::SceneObject& object, std::string& error);

  void OnCreate() override;
  void OnActivated() override;

  // Writes the balance, in decimal, into the label.
  void UpdateCurrencyDisplay();
};

}  // namespace Menu
