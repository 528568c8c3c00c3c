#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
  static constexpr int kX = 0;
  static constexpr int kY = 1;
  static constexpr int kZ = 2;

  // In the node's local space.
  Vec3 center() const { return center_; }
  void center(Vec3 c) { SetField(center_, c); }
  float radius() const { return radius_; }
  void radius(float r) { SetField(radius_, r); }
  // From end to end, caps included.
  float height() const { return height_; }
  void height(float h) { SetField(height_, h); }
  // The local axis the capsule runs along: 0 x, 1 y, 2 z; any other value
  // counts as y.
  int direction() const { return direction_; }
  void direction(int axis) { SetField(direction_, axis); }

  ColliderShape worldShape() const override;

  template <class V>
  void Fields(V& v) {
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
    v("isTrigger", isTrigger_);
  }

private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = kY;
};

}  // namespace engine
