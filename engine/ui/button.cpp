#include "engine/ui/button.h"

namespace engine {

void Button::OnCreate() {
  Selectable::OnCreate();
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
