#pragma once
// Keeps its object turned the same way as a camera: the scene's main camera,
// found on the first frame and followed from the next one on.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}  // namespace engine

class Billboard : public engine::Component {
public:
  void OnUpdate() override;

private:
  engine::Ref<engine::Camera> camera;
};
