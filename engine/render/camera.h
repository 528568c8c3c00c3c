#pragma once
// A perspective camera on a scene object, and the conversions between world, viewport and
// screen space that picking and the cursor need.
//
// Spaces:
//   world     y up, +x right, +z forward, left-handed.
//   camera    the camera's node without scale: +x its right, +y its up, +z the viewing axis.
//   viewport  (0, 0) the bottom-left and (1, 1) the top-right corner of the camera's own
//             pixel rectangle; z is the depth along the viewing axis, in world units.
//   screen    pixels of the whole screen (or of the camera's render target), origin at the
//             bottom-left; z as for the viewport. A camera whose rectangle does not start at
//             (0, 0) still takes and gives whole-screen pixels.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/core/rect.h"

namespace engine {

class RenderTarget;
class World;

class Camera : public Component {
public:
  // Vertical field of view in degrees; used clamped to [kMinFieldOfView, kMaxFieldOfView].
  float fieldOfView = 60.0f;
  // Used as at least kMinNearClip; the far plane is used as at least a little beyond the near one.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // The part of the screen (or render target) drawn into, in fractions of its size. Parts
  // outside [0, 1] are cut off.
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  // Cameras draw in increasing depth, so a higher one draws over a lower one.
  float depth = 0.0f;

  static constexpr float kMinFieldOfView = 0.01f;
  static constexpr float kMaxFieldOfView = 179.0f;
  static constexpr float kMinNearClip = 1e-4f;

  template <class V>
  void Fields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("rect", rect);
    v("clearColor", clearColor);
    v("depth", depth);
  }

  // The first camera that is enabled on an object active in hierarchy and tagged "MainCamera",
  // in scene order (loaded scenes in load order, then the persistent scene; each tree depth
  // first); nullptr when there is none. Without an argument, in World::Current().
  static Camera* main();
  static Camera* main(const World& world);
  // Every enabled camera on an active object, in drawing order: increasing depth, scene order
  // among equal depths.
  static std::vector<Camera*> allCameras(const World& world);

  // Render into this target instead of the screen; nullptr gives the screen back.
  const std::shared_ptr<RenderTarget>& targetTexture() const { return targetTexture_; }
  void targetTexture(std::shared_ptr<RenderTarget> target) { targetTexture_ = std::move(target); }

  // The rectangle drawn into, in pixels of the screen or of the render target: `rect` scaled to
  // its size, cut to it, and each edge rounded to the nearest whole pixel.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // pixelWidth / pixelHeight; 1 for a rectangle without area.
  float aspect() const;

  Vec3 right() const;
  Vec3 up() const;
  Vec3 forward() const;

  // World to camera space (rotation and position of the node; its scale is ignored).
  Mat4 viewMatrix() const;
  // Camera space to clip space for OpenGL: depths nearClipPlane..farClipPlane map to -1..1.
  Mat4 projectionMatrix() const;

  // Points at depth 0 (in the camera's plane) have no projection; they are treated as lying
  // a tiny distance in front of (or behind) the camera, so results stay finite. Points behind
  // the camera come out mirrored, with a negative z.
  Vec3 WorldToScreen(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToWorld(Vec3 screen) const;
  Vec3 ViewportToWorld(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

  // The ray from the near plane through the point, away from the camera; direction unit length.
  Ray RayThroughScreen(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

  // Draws this camera once, now, into its target (or the screen) through the
  // world's render backend. False when the world has no backend to draw with.
  bool Render();

private:
  float TanHalfFov() const;
  float NearPlane() const;
  float FarPlane() const;
  Vec3 ViewportToCamera(Vec3 viewport) const;
  Vec3 CameraToViewport(Vec3 local) const;
  Vec3 CameraToWorld(Vec3 local) const;
  Vec3 WorldToCamera(Vec3 world) const;

  std::shared_ptr<RenderTarget> targetTexture_;
};

}  // namespace engine
