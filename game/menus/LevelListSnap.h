#pragma once
// Keeps the level list from resting with a level button cut by the top of
// its view, where the title sits: once the list that the player dragged or
// turned with the wheel has stood still for a moment, a button that the top
// edge cuts is brought whole into view
// or put wholly out of it: whichever cuts no button at the bottom edge
// either, else the one that goes on the way the list last moved. When both
// would cut more than the list does as it stands, it stays.
//
// The list also opens set straight, wherever the menu first scrolled it, and
// its view is cut down from the top to a whole number of rows, so that a
// list whose top edge falls between two buttons has its bottom edge between
// two as well, at any window shape. While the level panel is open the view
// keeps its full height: the panel stands above its button and would be cut.

#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class ScrollView;
}  // namespace engine

namespace Menu {

class LevelListSnap : public engine::Component {
public:
  engine::Ref<engine::ScrollView> list;
  // The level panel, which stands inside the list above its level's button.
  engine::Ref<engine::SceneObject> levelPanel;
  // Seconds of unscaled time the list stands still before it is set straight.
  float settleSeconds = 0.12f;
  // The gap left between a button and the top edge, in screen pixels.
  float margin = 6.0f;

  template <class V>
  void Fields(V& v) {
    v("list", list);
    v("levelPanel", levelPanel);
    v("settleSeconds", settleSeconds);
    v("margin", margin);
  }

  void OnUpdate() override;

private:
  // Trims the view to whole rows; true when its height changed this frame.
  bool FitWholeRows();
  // Whether the list has come to rest once: later menu scrolls stay put.
  bool _settledOpening = false;
  float _lastPosition = std::numeric_limits<float>::quiet_NaN();
  double _stillSince = 0.0;
  // +1: the list last moved to show what is above; -1: what is below.
  int _direction = 0;
};

}  // namespace Menu
