#include "game/garden/BarOnScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_node.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_node.h"

void BarOnScreen::OnCreate() {
  placedPosition_ = node().localPosition();
  placedScale_ = node().localScale();
}

void BarOnScreen::OnUpdate() {
  if (!camera_) camera_ = engine::Camera::main(world());
  const engine::RectNode* rect = object().Find<engine::RectNode>();
  if (!camera_ || !rect || rect->rect().width <= 0.0f || placedScale_.x == 0.0f) return;

  const engine::SceneNode* parent = node().parent();
  const engine::Vec3 anchor =
      parent ? engine::Vec3(parent->localToWorld() * engine::Vec4(placedPosition_, 1.0f)) : placedPosition_;
  const engine::Vec3 seen = camera_->WorldToScreen(anchor);
  const float depth = seen.z;
  const float height = static_cast<float>(std::max(engine::Screen::height(), 1));
  const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
  if (depth <= camera_->nearClipPlane) return;

  // World units per screen point at the cat's depth, and per canvas unit as
  // the bar is scaled now.
  const float worldPerPoint = 2.0f * depth * std::tan(glm::radians(camera_->fieldOfView) * 0.5f) / height;
  const float worldPerUnit = node().worldScale().x;
  if (worldPerUnit <= 0.0f) return;
  const float factor = pointsPerUnit * worldPerPoint / worldPerUnit;
  node().localScale(node().localScale() * factor);

  // Slide the bar's middle so that its half-size in points stays inside the margins.
  const engine::Rect r = rect->rect();
  const engine::Vec2 half = engine::Vec2(r.width, r.height) * (0.5f * pointsPerUnit);
  const auto clampAxis = [this](float v, float h, float extent) {
    const float lo = margin + h, hi = extent - margin - h;
    return lo > hi ? extent * 0.5f : std::clamp(v, lo, hi);
  };
  const engine::Vec3 kept(clampAxis(seen.x, half.x, width), clampAxis(seen.y, half.y, height), seen.z);
  node().position(camera_->ScreenToWorld(kept));
}
