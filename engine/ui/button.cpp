/*
 * Runs the click actions only while the control is interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnCreate() { Control::OnCreate(); }

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
