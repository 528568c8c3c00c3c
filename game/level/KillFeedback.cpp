/*
 * Turns two class-wide kill events into short-lived labels. Add projects the world point to the
 * screen once and keeps it as the label's start, so a label does not follow later camera movement.
 * OnUpdate ages the labels, and Place derives height and opacity from the age alone.
 */
#include "game/level/KillFeedback.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/content_database.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawable.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/gestures/CursorController.h"
#include "game/level/Enemy.h"

namespace Game {

std::string KillFeedback::ScoreText(int points) { return fmt::format("+{}", points); }

std::string KillFeedback::CalloutText(int kills) { return fmt::format("x{}!", kills); }

void KillFeedback::OnCreate() {
  _killed = Enemy::Killed.Subscribe(this, [this](const Enemy& enemy, int points) {
    Add(scorePopup, ScoreText(points), enemy.node().position(), popupSeconds, popupRise);
  });
  _severalKilled = CursorController::SeveralKilled.Subscribe(this, [this](int kills, engine::Vec3 where) {
    Add(callout, CalloutText(kills), where, calloutSeconds, calloutRise);
  });
}

void KillFeedback::Add(const engine::Template* of, const std::string& text, engine::Vec3 where, float seconds,
                       float rise) {
  // An unset template switches off that kind of label without an error.
  if (!of) return;
  const engine::Camera* camera = engine::Camera::main(world());
  const engine::RectNode* panel = Find<engine::RectNode>();
  const engine::Canvas* canvas = panel ? panel->rootCanvas() : nullptr;
  if (!camera || !canvas) return;
  const engine::Vec3 screen = camera->WorldToScreen(where + engine::Vec3(0.0f, lift, 0.0f));
  // A depth of 0 or less is not in front of the camera, so its x and y would put the label in a
  // misleading place.
  if (screen.z <= 0.0f) return;
  engine::SceneObject* made = of->database().Create(world(), *of, &object());
  if (!made) return;
  for (engine::Text* label : made->FindAllInChildren<engine::Text>(true)) label->text = text;
  // Converts pixels to canvas units: pixel 960 at a factor of 1.5 becomes 640. The lower limits
  // here and on the seconds keep both later divisions away from zero.
  const float scale = std::max(canvas->scaleFactor(), 1e-6f);
  Label label{engine::Ref<engine::SceneObject>(made),
              text,
              engine::Vec2(screen.x, screen.y) / scale,
              0.0f,
              std::max(seconds, 1e-3f),
              rise};
  // Placed at once, so the label does not wait for the next update at the template's own position.
  Place(label);
  _labels.push_back(std::move(label));
}

void KillFeedback::OnUpdate() {
  const float dt = world().time().frameTime();
  for (Label& label : _labels) {
    label.elapsed += dt;
    if (label.elapsed >= label.seconds) {
      if (label.object) world().Destroy(*label.object);
      // The emptied reference marks the label for removal after the loop, which keeps the
      // iteration valid.
      label.object = {};
    } else {
      Place(label);
    }
  }
  std::erase_if(_labels, [](const Label& label) { return !label.object; });
}

void KillFeedback::Place(Label& label) {
  engine::SceneObject* made = label.object.get();
  if (!made) return;
  // Halfway through, a rise of 70 has covered 0.75 of its way, 52.5 units; at three quarters the
  // opacity is 0.5.
  const float t = std::clamp(label.elapsed / label.seconds, 0.0f, 1.0f);
  // Rises fast and settles; fades over its second half.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  if (auto* rect = made->Find<engine::RectNode>()) {
    rect->anchoredPosition(label.start + engine::Vec2(0.0f, label.rise * eased));
  }
  const float alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
  for (engine::Drawable* drawable : made->FindAllInChildren<engine::Drawable>(true))
    drawable->tintColor(engine::Color(1.0f, 1.0f, 1.0f, alpha));
}

}  // namespace Game
