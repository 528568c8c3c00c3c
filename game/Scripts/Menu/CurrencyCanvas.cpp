/*
 * Shows the player's star balance in a text label, rewritten whenever the component is enabled.
 * The label is found by its place in the tree, and Validate uses the same lookup as the update, so
 * both agree on which layout is right.
 */
#include "game/Scripts/Menu/CurrencyCanvas.h"

#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/Scripts/Global/PlayerStatsManager.h"

namespace Menu {

namespace {

// Goes up to the parent, down to its child 0, then to that one's child 1; a null on the way makes
// the result null.
engine::Text* CounterLabelOf(const engine::SceneObject& counter) {
  const engine::SceneObject* parent = counter.parent();
  const engine::SceneObject* frame = parent ? parent->GetChild(0) : nullptr;
  const engine::SceneObject* label = frame ? frame->GetChild(1) : nullptr;
  return label ? label->Find<engine::Text>() : nullptr;
}

}  // namespace

engine::Ref<CurrencyCanvas> CurrencyCanvas::instance;

bool CurrencyCanvas::Validate(const engine::SceneObject& object, std::string& error) {
  if (CounterLabelOf(object)) return true;
  error = "the balance label must be a Text on child 1 of child 0 of the counter's parent";
  return false;
}

void CurrencyCanvas::OnCreate() { engine::ClaimSingleInstance(instance, *this); }

void CurrencyCanvas::OnEnable() { UpdateCurrencyDisplay(); }

void CurrencyCanvas::UpdateCurrencyDisplay() {
  const Global::PlayerStatsManager* stats = Global::PlayerStatsManager::instance.get();
  engine::Text* label = CounterLabelOf(object());
  // Without a stats manager the label keeps its former text.
  if (stats && label) label->text = std::to_string(stats->GetStars());
}

}  // namespace Menu
