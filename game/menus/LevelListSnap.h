#pragma once
// Keeps the level list from resting with a level button cut by the top of
// its view, where the title sits: once the list that the player dragged or
// turned with the wheel has stood still for a moment, a button that the top
// edge cuts is brought whole into view
// or put wholly out of it: whichever cuts no button at the bottom edge
// either, else the one that goes on the way the list last moved. When both
// would cut more than the list does as it stands, it stays.

#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ScrollView;
}  // namespace engine

namespace Menu {

class LevelListSnap : public engine::Component {
public:
  engine::Ref<engine::ScrollView> list;
  // Seconds of unscaled time the list stands still before it is set straight.
  float settleSeconds = 0.12f;
  // The gap left between a button and the top edge, in screen pixels.
  float margin = 6.0f;

  template <class V>
  void Fields(V& v) {
    v("list", list);
    v("settleSeconds", settleSeconds);
    v("margin", margin);
  }

  void OnUpdate() override;

private:
  float _lastPosition = std::numeric_limits<float>::quiet_NaN();
  double _stillSince = 0.0;
  // +1: the list last moved to show what is above; -1: what is below.
  int _direction = 0;
};

}  // namespace Menu
