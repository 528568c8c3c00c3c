/*
 * Turns a page number counted from 1 into a child index of the parent and activates that child,
 * leaving the other pages as they are.
 */
#include "game/level/TutorialCanvas.h"

#include <string>

#include "engine/core/log.h"

void TutorialCanvas::SetTutorial(int number) {
  if (number == 0) return;
  engine::SceneObject* pages = object().parent();
  engine::SceneObject* page = pages && number > 0 ? pages->child(number - 1) : nullptr;
  if (!page) {
    engine::Log::Error("TutorialCanvas on \"" + object().name() + "\": there is no tutorial page " +
                       std::to_string(number));
    return;
  }
  page->active(true);
}
