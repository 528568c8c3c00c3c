/*
 * Reduces a draw list and its canvases to plain values that compare with ==, or gives nullopt on
 * meeting something whose picture depends on more than is recorded. Cameras and quads are stored
 * in the order they arrive, so a mere change of order also counts as a different frame.
 */
#include "engine/render/gl/frame_contents.h"

#include "engine/render/camera.h"
#include "engine/render/gl/ui_pass.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

namespace engine::gl {

std::optional<FrameContents> FrameContents::Of(const DrawList& list, const std::vector<Canvas*>& canvases, int width,
                                               int height, bool intoWindow) {
  if (!list.renderers.empty() || !list.outlines.empty()) return std::nullopt;
  FrameContents contents;
  contents.width_ = width;
  contents.height_ = height;
  contents.intoWindow_ = intoWindow;
  for (const Camera* camera : list.cameras) {
    if (!camera) continue;
    if (camera->targetTexture()) return std::nullopt;
    contents.cameras_.push_back({camera->pixelRect(), camera->clearColor});
  }
  for (const Canvas* canvas : canvases) {
    if (canvas->placement != CanvasPlacement::Overlay) return std::nullopt;
    for (const UiQuad& quad : canvas->drawList()) {
      QuadPart part;
      part.corners = quad.corners;
      part.color = ColorOf(quad);
      // The revision stands beside the id so that the same texture with a newer revision compares
      // as different. Without a texture these fields stay 0, so two plain quads can still be
      // equal.
      if (const Texture* texture = TextureOf(quad)) {
        part.texture = texture->instanceId();
        part.textureRevision = texture->revision();
        part.textureWidth = texture->width();
        part.textureHeight = texture->height();
      }
      part.uvRect = quad.uvRect;
      part.radialFill = quad.radialFill;
      part.fillAmount = quad.fillAmount;
      part.fillOrigin = quad.fillOrigin;
      part.fillClockwise = quad.fillClockwise;
      part.clipped = quad.clipped;
      part.clipRect = quad.clipRect;
      contents.quads_.push_back(part);
    }
  }
  return contents;
}

}  // namespace engine::gl
