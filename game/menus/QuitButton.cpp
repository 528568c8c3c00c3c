/*
 * Hides the control on a mobile platform when it is created, and turns a press into a request to
 * the quit service, or a logged warning where there is none.
 */
#include "game/menus/QuitButton.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/display.h"
#include "engine/platform/quit_request.h"

namespace Menu {

void QuitButton::OnCreate() {
  const auto* display = world().Service<engine::Display>();
  if (display && display->isMobilePlatform()) object().active(false);
}

void QuitButton::Quit() {
  if (auto* quit = world().Service<engine::QuitRequest>())
    quit->Request();
  else
    engine::Log::Warning("QuitButton: nothing here can end the program");
}

}  // namespace Menu
