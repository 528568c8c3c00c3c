/*
 * Turns pointer messages into taps, and taps into catches and selections. The position message
 * keeps _position current, the press copies it and the release compares the two, so a position
 * must arrive before the press it belongs to. Tap then tries the selected cats' bars, a fish and a
 * cat in that order, and stops at the first that takes it.
 */
#include "game/garden/GardenTapInput.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/creatures/CatModel.h"
#include "game/creatures/MenuBar.h"
#include "game/garden/GardenCats.h"
#include "game/garden/fishing/Fish.h"

void GardenTapInput::OnCreate() {
  OnMessage("OnPointerPosition", [this](const engine::MessageValue& value) {
    if (const auto* p = std::get_if<engine::Vec2>(&value)) _position = *p;
  });
  OnMessage("OnPointerPress", [this](const engine::MessageValue&) { _pressedAt = _position; });
  OnMessage("OnPointerRelease", [this](const engine::MessageValue&) {
    // Only the two end points count: a finger that wanders off and comes back within tapDistance
    // still taps.
    if (_pressedAt && glm::distance(*_pressedAt, _position) <= tapDistance) Tap(_position);
    _pressedAt.reset();
  });
}

void GardenTapInput::Tap(engine::Vec2 screen) {
  auto* garden = world().FindFirst<GardenCats>();
  if (garden)
    for (const auto& model : garden->cats())
      if (model && model->Selected() && model->menuBar && model->menuBar->ClickedOn({screen.x, screen.y, 0.0f})) return;
  engine::Camera* camera = engine::Camera::main(world());
  auto* physics = world().Service<engine::PhysicsWorld>();
  if (!camera || !physics) return;
  const engine::Ray ray = camera->RayThroughScreen(screen);
  const auto hit = physics->CastRay(ray.origin, ray.direction);
  engine::SceneObject* touched = hit ? &hit->collider->object() : nullptr;
  if (touched)
    if (auto* fish = touched->FindInParents<Fish>()) {
      // Counted first, because Catch asks the world to destroy the fish that Count reads.
      Count(*fish);
      fish->Catch();
      return;
    }
  if (!garden) return;
  CatModel* cat = touched ? touched->FindInParents<CatModel>() : nullptr;
  // A dead cat can't be selected; tapping it clears the selection, as tapping the ground does.
  if (cat && cat->State == CAT_STATE::DEAD) cat = nullptr;
  garden->SelectOnly(cat);
}

void GardenTapInput::Count(const Fish& fish) {
  if (fish.IsGoodToCatch()) {
    ++_caught;
    _grams += fish.Weight();
  } else if (lives > 0) {
    --lives;
  }
  if (catchLabel)
    catchLabel->text =
        fmt::format("{} fish, {} g caught; {} {} left", _caught, _grams, lives, lives == 1 ? "life" : "lives");
}
