#pragma once
// What a pass needs to know of the camera it draws through.

#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine::gl {

struct CameraView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  // The camera's pixel rectangle in the framebuffer drawn into.
  Rect viewport;

  // How far in front of the camera a world point lies, along its viewing
  // axis (+z in camera space); negative behind it.
  float DepthOf(Vec3 world) const { return (view * Vec4(world, 1.0f)).z; }

  static CameraView Of(const Camera& camera) {
    CameraView v;
    v.view = camera.viewMatrix();
    v.projection = camera.projectionMatrix();
    v.position = camera.node().position();
    v.right = camera.right();
    v.up = camera.up();
    v.viewport = camera.pixelRect();
    return v;
  }
};

}  // namespace engine::gl
