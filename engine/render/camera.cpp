/*
 * Turns a scene node and a handful of lens fields into pixel rectangles, matrices and point
 * conversions. A point travels world, camera, viewport, screen, or the same steps backwards, and
 * both directions share TanHalfFov, aspect and pixelRect, so they undo each other away from the
 * camera's plane. Out-of-range lens fields are clamped when read, not when set, so the public
 * fields keep what was written to them. Nothing is cached here: each call works from the current
 * node, fields and target or screen size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"

namespace engine {
namespace {

// How close to the camera's plane a depth may come before it is nudged away from it.
constexpr float kMinProjectedDepth = 1e-6f;

// NaN compares false both ways, so it lands on `lo` instead of passing through.
float ClampSane(float value, float lo, float hi) {
  if (!(value > lo)) return lo;
  if (!(value < hi)) return hi;
  return value;
}

// Keeps the sign, so a point just behind the plane still comes out mirrored; signbit also tells
// -0.0 from 0.0, which a comparison with zero would not.
float AwayFromZero(float depth) {
  if (std::abs(depth) >= kMinProjectedDepth) return depth;
  return std::signbit(depth) ? -kMinProjectedDepth : kMinProjectedDepth;
}

// Cuts one axis of the normalised rectangle to [0, 1] and scales it to whole pixels.
void PixelSpan(float start, float length, int size, float& outStart, float& outLength) {
  const float lo = ClampSane(start, 0.0f, 1.0f);
  // The max stops a negative length from giving a negative span: a start of 0.5 with a length of
  // -0.2 ends at 0.5, so it covers no pixels.
  const float hi = std::max(lo, ClampSane(start + length, 0.0f, 1.0f));
  outStart = std::round(lo * static_cast<float>(size));
  // Rounds the far edge and subtracts, instead of rounding the length, so neighbours sharing an
  // edge meet exactly: on 101 pixels, two halves become 0 to 51 and 51 to 101.
  outLength = std::round(hi * static_cast<float>(size)) - outStart;
}

void CollectCameras(const World& world, std::vector<Camera*>& out) {
  for (Camera* camera : world.FindAll<Camera>())
    if (camera->running()) out.push_back(camera);
}

}  // namespace

Camera* Camera::main() {
  World* world = World::Current();
  return world ? main(*world) : nullptr;
}

Camera* Camera::main(const World& world) {
  std::vector<Camera*> cameras;
  CollectCameras(world, cameras);
  for (Camera* camera : cameras)
    if (camera->object().HasTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
  std::vector<Camera*> cameras;
  CollectCameras(world, cameras);
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Rect Camera::pixelRect() const {
  const int width = targetTexture_ ? targetTexture_->width() : Screen::width();
  const int height = targetTexture_ ? targetTexture_->height() : Screen::height();
  Rect pixels;
  PixelSpan(rect.x, rect.width, width, pixels.x, pixels.width);
  PixelSpan(rect.y, rect.height, height, pixels.y, pixels.height);
  return pixels;
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }

int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  const Rect pixels = pixelRect();
  if (pixels.width <= 0.0f || pixels.height <= 0.0f) return 1.0f;
  return pixels.width / pixels.height;
}

Vec3 Camera::right() const { return node().right(); }
Vec3 Camera::up() const { return node().up(); }
Vec3 Camera::forward() const { return node().forward(); }

float Camera::TanHalfFov() const {
  // Half of 179 degrees stays short of 90, where the tangent blows up, and the lower bound keeps
  // the result above zero because projections divide by it.
  return std::tan(glm::radians(ClampSane(fieldOfView, kMinFieldOfView, kMaxFieldOfView)) * 0.5f);
}

float Camera::NearPlane() const { return ClampSane(nearClipPlane, kMinNearClip, 1e30f); }

float Camera::FarPlane() const {
  const float nearPlane = NearPlane();
  // Keep the depth range wide enough that the projection never divides by a vanishing span.
  const float minFar = nearPlane + std::max(1e-3f, nearPlane * 1e-3f);
  // A near plane of 0.3 puts the far plane at 0.301 or beyond, one of 100 at 100.1 or beyond; the
  // relative part matters because a fixed 0.001 would be lost to float rounding at large
  // distances.
  return ClampSane(farClipPlane, minFar, 1e30f);
}

Mat4 Camera::viewMatrix() const {
  // The conjugate is the inverse only for a unit quaternion, hence the normalising first.
  const Quat inverseRotation = glm::conjugate(glm::normalize(node().rotation()));
  return glm::mat4_cast(inverseRotation) * glm::translate(Mat4(1.0f), -node().position());
}

Mat4 Camera::projectionMatrix() const {
  const float tanHalf = TanHalfFov();
  const float n = NearPlane();
  const float f = FarPlane();
  // Left-handed: the viewing axis is +z in camera space, and clip w is that depth.
  Mat4 m(0.0f);
  m[0][0] = 1.0f / (aspect() * tanHalf);
  m[1][1] = 1.0f / tanHalf;
  // After the divide by w, which is z, depth n gives (n(f + n) - 2fn) / (f - n) / n = -1, and
  // depth f gives 1 in the same way.
  m[2][2] = (f + n) / (f - n);
  m[2][3] = 1.0f;
  m[3][2] = -2.0f * f * n / (f - n);
  return m;
}

Vec3 Camera::CameraToWorld(Vec3 local) const { return node().position() + glm::normalize(node().rotation()) * local; }

Vec3 Camera::WorldToCamera(Vec3 world) const {
  return glm::conjugate(glm::normalize(node().rotation())) * (world - node().position());
}

Vec3 Camera::ViewportToCamera(Vec3 viewport) const {
  const float tanHalf = TanHalfFov();
  const float d = viewport.z;
  return {(viewport.x * 2.0f - 1.0f) * d * tanHalf * aspect(), (viewport.y * 2.0f - 1.0f) * d * tanHalf, d};
}

Vec3 Camera::CameraToViewport(Vec3 local) const {
  const float tanHalf = TanHalfFov();
  const float d = AwayFromZero(local.z);
  // Divides by the nudged depth but hands back the real one, so callers can still tell a point in
  // or behind the camera's plane.
  return {(local.x / (d * tanHalf * aspect()) + 1.0f) * 0.5f, (local.y / (d * tanHalf) + 1.0f) * 0.5f, local.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Rect pixels = pixelRect();
  // A rectangle without area still converts, as if it were one pixel across.
  const float w = std::max(pixels.width, 1.0f);
  const float h = std::max(pixels.height, 1.0f);
  return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Rect pixels = pixelRect();
  // The same one-pixel minimum as in ScreenToViewportPoint, without which the two would not be
  // inverses for an empty rectangle.
  const float w = std::max(pixels.width, 1.0f);
  const float h = std::max(pixels.height, 1.0f);
  return {pixels.x + viewport.x * w, pixels.y + viewport.y * h, viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const { return CameraToViewport(WorldToCamera(world)); }

Vec3 Camera::WorldToScreen(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorld(Vec3 viewport) const { return CameraToWorld(ViewportToCamera(viewport)); }

Vec3 Camera::ScreenToWorld(Vec3 screen) const { return ViewportToWorld(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Vec3 local = ViewportToCamera(Vec3(viewport, NearPlane()));
  // The direction is only rotated, not moved. Its length cannot be zero before normalising,
  // because the near plane is kept above zero.
  return Ray{CameraToWorld(local), glm::normalize(glm::normalize(node().rotation()) * local)};
}

Ray Camera::RayThroughScreen(Vec2 screen) const {
  const Vec3 viewport = ScreenToViewportPoint(Vec3(screen, 0.0f));
  return ViewportPointToRay(Vec2(viewport));
}

bool Camera::Render() {
  RenderBackend* backend = RenderSystem::Of(world()).backend();
  if (!backend) return false;
  DrawList list = RenderSystem::Of(world()).BuildDrawList();
  // Leaves this camera as the only one in the list; whether it is running is not asked here.
  list.cameras = {this};
  backend->Draw(list);
  return true;
}

}  // namespace engine
