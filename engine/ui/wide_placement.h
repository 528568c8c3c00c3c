#pragma once
// Lays a UI rectangle out another way on screens much wider than tall. A HUD
// made for 16:9 may run into the scene on a phone held on its side, where
// the scene beneath fills the screen's height and reaches nearer its top
// edge; there its rows can sit side by side instead. On screens at least
// `minAspect` wide (width over height) the rectangle takes anchoredPosition
// and sizeOffset from here, on narrower ones those it was laid out with; its
// anchors and pivot stay. Follows the screen's shape every frame.
//
// With a SafeArea on the same object the insets apply to whichever placement
// shows.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class WidePlacement : public Component {
public:
  float minAspect = 2.0f;
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeOffset{0.0f};

  template <class V>
  void Fields(V& v) {
    v("minAspect", minAspect);
    v("anchoredPosition", anchoredPosition);
    v("sizeOffset", sizeOffset);
  }

  void OnCreate() override;
  void OnUpdate() override;

  // Whether the wide placement shows now.
  bool wide() const { return shown_ == Shown::Wide; }

private:
  enum class Shown { None, Placed, Wide };
  void Fit();

  Vec2 placedPosition_{0.0f};
  Vec2 placedSize_{0.0f};
  Shown shown_ = Shown::None;
};

}  // namespace engine
