/*
 * Copies the camera's rotation, looking the camera up again whenever the reference is null.
 */
#include "game/creatures/Billboard.h"

#include "engine/core/scene_node.h"
#include "engine/render/camera.h"

void Billboard::OnUpdate() {
  if (camera) {
    node().rotation(camera->node().rotation());
  } else {
    camera = engine::Camera::main(world());
  }
}
