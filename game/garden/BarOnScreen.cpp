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
  if (seen.z <= camera_->nearClipPlane) return;
  const float depth = std::max(std::min(seen.z, frontDepth), camera_->nearClipPlane * 2.0f);
  const float height = static_cast<float>(std::max(engine::Screen::height(), 1));
  const float width = static_cast<float>(std::max(engine::Screen::width(), 1));

  // World units per screen pixel at the bar's depth, and per canvas unit as
  // the bar is scaled now; the bar is sized in points, so a dense screen
  // (a phone's browser) gives it as many more pixels.
  const float worldPerPixel = 2.0f * depth * std::tan(glm::radians(camera_->fieldOfView) * 0.5f) / height;
  const float worldPerUnit = node().worldScale().x;
  if (worldPerUnit <= 0.0f) return;
  const float pixelsPerUnit = pointsPerUnit * engine::Screen::pixelDensity();
  node().localScale(node().localScale() * (pixelsPerUnit * worldPerPixel / worldPerUnit));

  // Slide the bar's middle so that its half-size in pixels stays inside the
  // margins, below the HUD's rows. Brought nearer the camera, the bar's
  // middle stays on the line from the camera through the place above the cat.
  const engine::Rect r = rect->rect();
  const engine::Vec2 half = engine::Vec2(r.width, r.height) * (0.5f * pixelsPerUnit);
  const float marginPixels = margin * engine::Screen::pixelDensity();
  float top = height;
  if (keepBelow) top = std::min(top, keepBelow->screenRect().yMin());
  const auto clampAxis = [marginPixels](float v, float h, float lowEdge, float highEdge) {
    const float lo = lowEdge + marginPixels + h, hi = highEdge - marginPixels - h;
    return lo > hi ? (lowEdge + highEdge) * 0.5f : std::clamp(v, lo, hi);
  };
  engine::Vec2 middle(clampAxis(seen.x, half.x, 0.0f, width), clampAxis(seen.y, half.y, 0.0f, top));

  // Where that covers the cat (a short screen: no room above it), the bar
  // stands beside the cat instead, on the side with room, level with it.
  if (parent) {
    const engine::Vec3 cat =
        camera_->WorldToScreen(engine::Vec3(parent->localToWorld() * engine::Vec4(0.0f, catMiddle, 0.0f, 1.0f)));
    const bool covered = std::abs(cat.x - middle.x) < half.x && std::abs(cat.y - middle.y) < half.y;
    if (covered && cat.z > camera_->nearClipPlane) {
      const float right = cat.x + marginPixels + half.x, left = cat.x - marginPixels - half.x;
      const float fitsRight = width - marginPixels - half.x, fitsLeft = marginPixels + half.x;
      const float x = right <= fitsRight ? right : left >= fitsLeft ? left : middle.x;
      if (x != middle.x) middle = {x, clampAxis(cat.y, half.y, 0.0f, top)};
    }
  }
  node().position(camera_->ScreenToWorld(engine::Vec3(middle, depth)));
}
