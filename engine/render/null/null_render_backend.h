#pragma once
// The backend of headless runs: it draws nothing, and remembers what it was
// asked to draw, so tests and tools can see what a frame would show.

#include <cstddef>
#include <cstdint>

#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
  void Draw(const DrawList& list) override;

  std::uint64_t framesDrawn() const { return frames_; }
  // Counts of the last frame's list.
  std::size_t lastCameraCount() const { return cameras_; }
  std::size_t lastRendererCount() const { return renderers_; }
  std::size_t lastOutlineCount() const { return outlines_; }

private:
  std::uint64_t frames_ = 0;
  std::size_t cameras_ = 0;
  std::size_t renderers_ = 0;
  std::size_t outlines_ = 0;
};

}  // namespace engine
