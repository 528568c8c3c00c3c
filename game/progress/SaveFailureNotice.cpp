/*
 * Builds a banner in code and takes it down by its own clock. Show makes a root canvas with a
 * coloured strip and a text under it, then attaches the timing component to the root. OnUpdate
 * adds up frame times and destroys that root.
 */
#include "game/progress/SaveFailureNotice.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"

namespace Global {

namespace {

// Above every panel the content draws.
constexpr int kSortingOrder = 32000;

// Anchors are fractions of the parent, and with a zero size offset the node fills exactly the span
// from min to max: heights 0.9 to 1 are the top tenth.
engine::RectNode& Stretch(engine::SceneObject& object, engine::Vec2 min, engine::Vec2 max) {
  auto& node = object.Attach<engine::RectNode>();
  node.anchors({min, max});
  node.sizeOffset(engine::Vec2(0.0f));
  node.anchoredPosition(engine::Vec2(0.0f));
  return node;
}

}  // namespace

// Each call puts up another banner; PlayerStatsManager limits itself to one with _failureShown.
SaveFailureNotice& SaveFailureNotice::Show(engine::World& world) {
  engine::SceneObject& root = world.CreateObject("SaveFailureNotice");
  root.Attach<engine::RectNode>();
  auto& canvas = root.Attach<engine::Canvas>();
  canvas.drawOrder = kSortingOrder;

  engine::SceneObject& banner = world.CreateObject("Banner", &root);
  Stretch(banner, {0.0f, 0.9f}, {1.0f, 1.0f});
  auto& background = banner.Attach<engine::Image>();
  background.color = engine::Color(0.55f, 0.05f, 0.05f, 0.9f);
  // The player keeps playing through it.
  background.pointerTarget = false;

  engine::SceneObject& label = world.CreateObject("Text", &banner);
  Stretch(label, {0.0f, 0.0f}, {1.0f, 1.0f});
  auto& text = label.Attach<engine::Text>();
  text.text = kText;
  text.fontSize = 24;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.color = engine::Color(1.0f);
  text.pointerTarget = false;

  world.KeepAcrossScenes(root);
  // Attached to the root, so that object() in OnUpdate is the whole banner rather than one of its
  // parts.
  return root.Attach<SaveFailureNotice>();
}

void SaveFailureNotice::OnUpdate() {
  _shownFor += world().time().unscaledFrameTime();
  if (_shownFor >= kSeconds) world().Destroy(object());
}

}  // namespace Global
