#pragma once
// A canvas: the root of a tree of UI objects, drawn as an overlay on the
// screen or placed in the world like any object.
//
// A root overlay canvas fills the screen: its rectangle is the screen size
// divided by scaleFactor(), and its node is placed so that world coordinates
// below it are screen pixels. The scale follows the size the layout was
// designed for: with ScaleToScreen the factor is
// 2 ^ lerp(log2(width / design.x), log2(height / design.y), matchWidthOrHeight);
// with FitDesignInScreen it is min(width / design.x, height / design.y), so
// the canvas is never smaller than the design in either direction and a
// layout made for the design size fits any screen shape.
//
// Canvases below another canvas are laid out and drawn as part of it; only
// root canvases are sorted. Draw and hit order: world-space canvases before
// (under) overlay ones; then ascending drawOrder; then scene order; and
// within a canvas, parents before children and earlier siblings before later
// ones.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_quad.h"

namespace engine {

class World;

enum class CanvasPlacement { Overlay, World };

enum class CanvasScaling { FixedPixels, ScaleToScreen, FitDesignInScreen };

class Canvas : public Component {
public:
  CanvasPlacement placement = CanvasPlacement::Overlay;
  int drawOrder = 0;
  CanvasScaling scaling = CanvasScaling::ScaleToScreen;
  Vec2 designSize{800.0f, 600.0f};
  // 0 follows the screen's width, 1 its height, values between blend them.
  float matchWidthOrHeight = 0.0f;
  // The scale of FixedPixels.
  float constantScaleFactor = 1.0f;
  // The camera that sees a world-space canvas; the main camera when empty.
  Ref<Camera> camera;

  template <class V>
  void Fields(V& v) {
    v("placement", placement);
    v("drawOrder", drawOrder);
    v("scaling", scaling);
    v("designSize", designSize);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("constantScaleFactor", constantScaleFactor);
    v("camera", camera);
  }

  // Canvas units to screen pixels, from engine::Screen's current size; a
  // nested canvas has its root's. World-space canvases: 1.
  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The camera through which a world-space canvas meets the screen; nullptr
  // for overlay canvases, or when no camera is there.
  Camera* eventCamera() const;

  // Lays the canvas out, rasterises what changed and lists its quads in
  // drawing order. Empty when the canvas is disabled or inactive, and for a
  // canvas that is not a root (its root lists it).
  const std::vector<UiQuad>& BuildDrawList();
  // The list of the last BuildDrawList.
  const std::vector<UiQuad>& drawList() const { return drawList_; }

  void OnCreate() override;

private:
  std::vector<UiQuad> drawList_;
};

// The enabled root canvases on active objects, in drawing order (the first
// drawn first, so the last is on top).
std::vector<Canvas*> CanvasesInDrawOrder(const World& world);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasPlacement, Overlay, World);
ENGINE_ENUM_NAMES(engine::CanvasScaling, FixedPixels, ScaleToScreen, FitDesignInScreen);
