#pragma once
// What a frame made of nothing but cleared cameras and overlay canvases puts
// on the screen, in a form two frames can be compared by: the screen's size,
// each camera's pixel rectangle and clear colour, and every quad as the UI
// pass draws it (corners, colour, the picture's identity and revision, the
// part of it drawn, fill and clip). Two frames with equal contents show the
// same pixels, so the renderer draws the second one not at all and the
// window keeps showing the first: an idle menu costs no rasterising.
//
// A frame holding anything else (a renderer, an outline, a camera with a
// render target, a world-space canvas) has no contents here: it is always
// drawn, as its picture depends on more than this records.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/render/render_backend.h"

namespace engine {
class Canvas;
}  // namespace engine

namespace engine::gl {

class FrameContents {
public:
  // Of a frame of width x height pixels whose canvases have built their
  // draw lists; `intoWindow` says where it goes (the window, or the
  // renderer's frame buffer).
  static std::optional<FrameContents> Of(const DrawList& list, const std::vector<Canvas*>& canvases, int width,
                                         int height, bool intoWindow);

  friend bool operator==(const FrameContents&, const FrameContents&) = default;

private:
  struct CameraPart {
    Rect viewport;
    Color clearColor{0.0f};
    friend bool operator==(const CameraPart&, const CameraPart&) = default;
  };
  struct QuadPart {
    std::array<Vec2, 4> corners{};
    Color color{0.0f};
    std::uint64_t texture = 0;  // instance id; 0 for none
    std::uint64_t textureRevision = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    Rect uvRect;
    bool radialFill = false;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool clipped = false;
    Rect clipRect;
    friend bool operator==(const QuadPart&, const QuadPart&) = default;
  };

  int width_ = 0;
  int height_ = 0;
  bool intoWindow_ = false;
  std::vector<CameraPart> cameras_;
  std::vector<QuadPart> quads_;
};

}  // namespace engine::gl
