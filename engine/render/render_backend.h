#pragma once
// What a drawing backend provides. The render system hands it, once per
// frame in FrameStage::Draw, the cameras and everything visible; the backend
// reads the components' state and draws. It changes nothing it is given.

#include <vector>

namespace engine {

class Camera;
class Outline;
class Renderer;

struct DrawList {
  // Camera::allCameras order: increasing depth, scene order among equals.
  std::vector<Camera*> cameras;
  // Visible renderers in the order they were created.
  std::vector<Renderer*> renderers;
  // Enabled outlines on active objects, in the order they were created.
  std::vector<Outline*> outlines;
};

class RenderBackend {
public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const DrawList& list) = 0;
};

}  // namespace engine
