/*
 * Switches a cat's action bar between its actions and its items, fits the buttons to the selected
 * cat and tests whether a point hits the open face. Refresh applies the current state to the
 * panels, so it must follow a change of state or cat.
 */
#include "game/creatures/MenuBar.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_node.h"
#include "game/colour_kit/QuibraExtensions.h"
#include "game/creatures/CatModel.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->active(shown);
}

void Show(const engine::Ref<engine::RectNode>& rect, bool shown) {
  if (rect) rect->object().active(shown);
}

}  // namespace

void MenuBar::Refresh() {
  if (_state != STATE::ACTIONS) {
    Show(actionsSub, false);
    Show(itemsSub, true);
    // The items face starts empty each time, so tiles from an earlier face do not pile up.
    if (itemsContent) QuibraExtensions::DestroyChildren(*itemsContent);
    return;
  }
  Show(actionsSub, true);
  Show(itemsSub, false);
  if (!rabbitModel) return;
  if (rabbitModel->State == CAT_STATE::SLEEP) {
    Show(candyButton, false);
    Show(consumablesButton, false);
    Show(foodButton, false);
  } else {
    Show(alarmButton, false);
  }
  const bool legendary = rabbitModel->Cat && rabbitModel->Cat->IsLegendary();
  // Exactly one of these two is shown: a legendary cat gets the hutch button in place of the sell
  // button.
  Show(sellButton, !legendary);
  Show(hutchButton, legendary);
}

void MenuBar::Back() {
  _state = STATE::ACTIONS;
  Refresh();
}

bool MenuBar::ClickedOn(engine::Vec3 position) const {
  if (!object().activeInTree()) return false;
  const engine::RectNode* face = nullptr;
  if (_state == STATE::ACTIONS)
    face = actionsSub.get();
  else if (_state == STATE::CANDY || _state == STATE::CONSUMABLES)
    face = itemsSub.get();
  // A state without a face, or a face that is not set, counts as a miss.
  if (!face) return false;
  const engine::Rect r = QuibraExtensions::GetScreenRect(*face, engine::Camera::main(world()));
  // The far edges are excluded: with x 100 and width 50, 100 hits and 150 does not.
  return position.x >= r.x && position.x < r.x + r.width && position.y >= r.y && position.y < r.y + r.height;
}

void MenuBar::OnClickSleep() {
  if (rabbitModel) rabbitModel->SetState(CAT_STATE::SLEEP, CatModel::kNoLimit);
}
