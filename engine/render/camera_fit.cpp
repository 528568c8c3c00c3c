/*
 * Moves a camera back along its viewing axis so that a designed width stays in view. OnCreate must
 * record the scene's placement before the first Fit, because Fit overwrites the node and the field
 * of view; each fit starts again from recorded or configured values, so the backing away does not
 * add up over frames.
 */
#include "engine/render/camera_fit.h"

#include <algorithm>

#include "engine/core/scene_node.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"

namespace engine {

void CameraFit::OnCreate() {
  placedPosition_ = node().position();
  placedRotation_ = node().rotation();
  if (const Camera* camera = object().Find<Camera>()) placedFieldOfView_ = camera->fieldOfView;
  Fit();
}

void CameraFit::OnUpdate() { Fit(); }

void CameraFit::Fit() {
  Camera* camera = object().Find<Camera>();
  const float aspect = camera ? camera->aspect()
                              : static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
  inPortrait_ = portrait && aspect < 1.0f;
  const Vec3 position = inPortrait_ ? portraitPosition : placedPosition_;
  const Quat rotation = inPortrait_ ? FromEulerDegrees(portraitRotation) : placedRotation_;
  const float design = inPortrait_ ? portraitDesignAspect : designAspect;
  const float focusAt = inPortrait_ ? portraitFocusDistance : focusDistance;
  if (camera) camera->fieldOfView = inPortrait_ ? portraitFieldOfView : placedFieldOfView_;

  // A design aspect of 1.6 on a screen of 0.8 gives 2, so a focus distance of 10 becomes 20.
  factor_ = aspect > 0.0f && design > aspect ? design / aspect : 1.0f;
  const Vec3 forward = rotation * kForward;
  const Vec3 focus = position + forward * focusAt;
  const Vec3 fitted = focus - forward * (focusAt * factor_);
  if (node().rotation() != rotation) node().rotation(rotation);
  if (node().position() != fitted) node().position(fitted);
}

}  // namespace engine
