#pragma once
// Keeps a UI rectangle clear of the screen's unsafe margins (a notch, rounded
// corners, the system's bars): each edge of the rectangle that is anchored to
// an edge of its parent moves in by that edge's inset, so a bar along the top
// stays below the notch and shrinks between the rounded corners, and a
// button in a corner moves out of it. Edges anchored elsewhere stay where they
// are. Meant for rectangles laid out against the screen (a root overlay
// canvas or a child filling it); the insets are taken in that canvas's units.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace engine {

class SafeArea : public Component {
public:
  template <class V>
  void Fields(V&) {}

  void OnCreate() override;
  void OnUpdate() override;

  // Lays the rectangle out at another place and size (its anchoredPosition
  // and sizeOffset before the insets), the insets applied to it at once.
  void Place(Vec2 anchoredPosition, Vec2 sizeOffset);
  // The place and size the insets apply to: the rectangle's own until this
  // component first lays it out.
  Vec2 placedPosition() const;
  Vec2 placedSize() const;

private:
  void Fit();
  // Takes the rectangle's own place and size, once.
  void TakePlacement();

  bool placed_ = false;
  Vec2 placedPosition_{0.0f};
  Vec2 placedSize_{0.0f};
  ScreenInsets applied_{};
  float appliedScale_ = 0.0f;
};

}  // namespace engine
