/*
 * Fits from the placement recorded at creation, not from the current position, so repeated updates
 * don't accumulate distance.
 */
#include "engine/render/camera_fit.h"

#include <algorithm>

#include "engine/core/scene_node.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"

namespace engine {

void CameraFit::OnCreate() {
  placedPosition_ = node().position();
  Fit();
}

void CameraFit::OnUpdate() { Fit(); }

void CameraFit::Fit() {
  const Camera* camera = object().Find<Camera>();
  const float aspect = camera ? camera->aspect()
                              : static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
  // A square screen with a 16:9 design gives 1.78, so a distance of 10 becomes about 17.8; a zero
  // aspect gives 1.
  factor_ = aspect > 0.0f && designAspect > aspect ? designAspect / aspect : 1.0f;
  const Vec3 forward = node().forward();
  const Vec3 focus = placedPosition_ + forward * focusDistance;
  const Vec3 fitted = focus - forward * (focusDistance * factor_);
  if (node().position() != fitted) node().position(fitted);
}

}  // namespace engine
